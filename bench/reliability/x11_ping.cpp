// How soon a window handles an event: sends the window manager's
// _NET_WM_PING COUNT times, INTERVAL_MS apart, and times each answer (the
// client sends the message back to the root window once its event loop has
// read it). Prints median, 95th percentile and maximum in milliseconds, and
// how many pings got no answer within a second.
//   ostrel-x11-ping WINDOW_ID COUNT INTERVAL_MS
#include <X11/Xlib.h>
#include <sys/select.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <thread>
#include <vector>

#include "e2e/wm_protocols.h"

namespace {

using Clock = std::chrono::steady_clock;

// A window that has gone (the program ended) makes a ping go unanswered
// instead of ending this tool.
int ignoreXError(Display*, XErrorEvent*) {
    return 0;
}

// Waits for the answer to `serial`; false after `timeout`.
bool awaitAnswer(Display* display, long serial, Clock::time_point deadline) {
    const int fd = ConnectionNumber(display);
    while (Clock::now() < deadline) {
        while (XPending(display)) {
            XEvent event;
            XNextEvent(display, &event);
            if (event.type == ClientMessage && event.xclient.data.l[1] == serial) return true;
        }
        fd_set readable;
        FD_ZERO(&readable);
        FD_SET(fd, &readable);
        timeval wait{0, 1000};
        select(fd + 1, &readable, nullptr, nullptr, &wait);
    }
    return false;
}

double percentile(std::vector<double> values, double fraction) {
    if (values.empty()) return 0;
    std::sort(values.begin(), values.end());
    return values[static_cast<std::size_t>(fraction * (values.size() - 1))];
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 4) {
        std::fprintf(stderr, "usage: %s WINDOW_ID COUNT INTERVAL_MS\n", argv[0]);
        return 2;
    }
    Display* display = XOpenDisplay(nullptr);
    if (!display) {
        std::fprintf(stderr, "ostrel-x11-ping: cannot open the display\n");
        return 1;
    }
    const Window window = std::strtoul(argv[1], nullptr, 0);
    const int count = std::atoi(argv[2]);
    const auto interval = std::chrono::milliseconds(std::atoi(argv[3]));
    XSetErrorHandler(ignoreXError);
    XSelectInput(display, DefaultRootWindow(display), SubstructureNotifyMask);

    std::vector<double> answers_ms;
    int unanswered = 0;
    for (long serial = 1; serial <= count; ++serial) {
        const auto sent = Clock::now();
        // The serial stands in for the timestamp, so an answer names its ping.
        ostrel::e2e::sendWmProtocol(display, window, "_NET_WM_PING", serial);
        if (awaitAnswer(display, serial, sent + std::chrono::seconds(1))) {
            answers_ms.push_back(
                std::chrono::duration<double, std::milli>(Clock::now() - sent).count());
        } else {
            ++unanswered;
        }
        std::this_thread::sleep_until(sent + interval);
    }
    std::printf("median %.1f ms  p95 %.1f ms  max %.1f ms  unanswered %d of %d\n",
                percentile(answers_ms, 0.5), percentile(answers_ms, 0.95),
                percentile(answers_ms, 1.0), unanswered, count);
    XCloseDisplay(display);
    return unanswered == 0 ? 0 : 1;
}
