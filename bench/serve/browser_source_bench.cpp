// The browser source's share of a frame and how soon a frame's message
// leaves: the display list and its message built for the shipped GameCube
// skin (the work done on the frame loop's thread after presentation), and
// from that moment until the message has been written to a connected
// page's socket ("left", measured on the server thread) and until the page
// has received it ("received", a WebSocket client on this thread).
#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QThread>
#include <QWebSocket>
#include <algorithm>
#include <atomic>
#include <chrono>
#include <mutex>
#include <vector>

#include "display/display_list.h"
#include "serve/browser_source.h"
#include "serve/frame_feed.h"
#include "serve/frame_message.h"
#include "skin/skin.h"

namespace {

using namespace ostrel;
using Clock = std::chrono::steady_clock;

const char* SKIN = OSTREL_SOURCE_DIR "/skins/gamecube/skin.xml";

void FrameMessage(benchmark::State& state) {
    skin::Skin gamecube(SKIN, OSTREL_SOURCE_DIR, ostrel::common::standardOutput(false));
    if (!gamecube.success) return state.SkipWithError("the shipped GameCube skin did not load");
    const serve::SkinFiles files(gamecube);
    const display::DisplaySettings settings;
    display::DisplayList list;
    std::string message;
    for (auto _ : state) {
        display::buildDisplayList(gamecube, gamecube.backgrounds.front(), settings, list);
        serve::writeFrameMessage(list, files, message);
        benchmark::DoNotOptimize(message.data());
    }
    state.counters["bytes"] = static_cast<double>(message.size());
}
BENCHMARK(FrameMessage)->Unit(benchmark::kMicrosecond);

// The server thread's "left" delays, in microseconds.
struct LeftTimes {
    std::mutex mutex;
    std::vector<double> us;
    void add(std::chrono::nanoseconds delay) {
        std::lock_guard lock(mutex);
        us.push_back(std::chrono::duration<double, std::micro>(delay).count());
    }
};

void PresentationToPage(benchmark::State& state) {
    skin::Skin gamecube(SKIN, OSTREL_SOURCE_DIR, ostrel::common::standardOutput(false));
    if (!gamecube.success) return state.SkipWithError("the shipped GameCube skin did not load");
    LeftTimes left;
    serve::BrowserSource source;
    serve::ServeOptions options;
    options.where = serve::ServeAddress{"127.0.0.1", 0};
    options.on_sent = [&left](std::chrono::nanoseconds delay) { left.add(delay); };
    const ostrel::common::Result<> started = source.start(options, serve::SkinFiles(gamecube));
    if (!started.ok()) return state.SkipWithError(started.error.c_str());
    QWebSocket page;
    std::atomic<int> received{0};
    QObject::connect(&page, &QWebSocket::textMessageReceived, [&received] { ++received; });
    page.open(QUrl("ws://127.0.0.1:" + QString::number(source.port()) + "/ws"));
    while (page.state() != QAbstractSocket::ConnectedState) QCoreApplication::processEvents();

    serve::FrameFeed feed(source, serve::SkinFiles(gamecube));
    const display::DisplaySettings settings;
    display::DisplayList picture;
    bool pressed = false;
    for (auto _ : state) {
        pressed = !pressed;
        gamecube.setButtonState("a",
                                pressed ? skin::ButtonState::pressed : skin::ButtonState::released);
        const int before = received;
        const Clock::time_point presented = Clock::now();
        display::buildDisplayList(gamecube, gamecube.backgrounds.front(), settings, picture);
        feed.framePresented(picture);
        while (received == before) QCoreApplication::processEvents();
        state.SetIterationTime(std::chrono::duration<double>(Clock::now() - presented).count());
        // Frames come at most 60 a second; the pause keeps the runs apart.
        QThread::usleep(2000);
    }
    source.stop();
    std::sort(left.us.begin(), left.us.end());
    if (left.us.empty()) return;
    state.counters["left_median_us"] = left.us[left.us.size() / 2];
    state.counters["left_p99_us"] = left.us[left.us.size() * 99 / 100];
    state.counters["left_max_us"] = left.us.back();
}
BENCHMARK(PresentationToPage)->Unit(benchmark::kMicrosecond)->UseManualTime()->Iterations(1000);

}  // namespace
