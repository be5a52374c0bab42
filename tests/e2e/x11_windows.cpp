#include "x11_windows.h"

#include <SDL_image.h>
#include <X11/Xlib.h>

#include <regex>
#include <stdexcept>
#include <thread>

#include "child_process.h"
#include "wm_protocols.h"

namespace ostrel::e2e {

namespace {

// A window listed a moment ago may be gone when it is asked about (a
// launcher closing, a second program's window): Xlib's default handler would
// end the test for that, so a failed request just answers "no".
int ignoreXError(Display*, XErrorEvent*) {
    return 0;
}

// One connection to the X server for the length of one query.
class Connection final {
public:
    Connection() : display_(XOpenDisplay(nullptr)) {
        if (!display_) throw std::runtime_error("cannot open the X display");
        XSetErrorHandler(ignoreXError);
    }
    ~Connection() { XCloseDisplay(display_); }
    Connection(const Connection&) = delete;
    Connection& operator=(const Connection&) = delete;
    Display* get() const { return display_; }

private:
    Display* display_;
};

// The title as the window sets it: _NET_WM_NAME (UTF-8) when present,
// else WM_NAME. Both SDL and Qt set the first.
std::string titleOf(Display* display, Window window) {
    const Atom utf8_name = XInternAtom(display, "_NET_WM_NAME", False);
    const Atom utf8_string = XInternAtom(display, "UTF8_STRING", False);
    Atom type = None;
    int format = 0;
    unsigned long count = 0, after = 0;
    unsigned char* data = nullptr;
    std::string title;
    if (XGetWindowProperty(display, window, utf8_name, 0, 1024, False, utf8_string, &type, &format,
                           &count, &after, &data) == Success &&
        data) {
        title.assign(reinterpret_cast<char*>(data), count);
        XFree(data);
        if (!title.empty()) return title;
    }
    char* name = nullptr;
    if (XFetchName(display, window, &name) && name) {
        title = name;
        XFree(name);
    }
    return title;
}

bool isMapped(Display* display, Window window) {
    XWindowAttributes attributes;
    return XGetWindowAttributes(display, window, &attributes) && attributes.map_state == IsViewable;
}

}  // namespace

// Top-level windows are the root's children: the test server runs no window
// manager that would reparent them.
std::vector<WindowId> findWindows(const std::string& title_pattern) {
    const Connection connection;
    Display* display = connection.get();
    Window root = 0, parent = 0;
    Window* children = nullptr;
    unsigned int count = 0;
    std::vector<WindowId> windows;
    if (!XQueryTree(display, DefaultRootWindow(display), &root, &parent, &children, &count)) {
        return windows;
    }
    const std::regex pattern(title_pattern, std::regex::extended);
    for (unsigned int i = 0; i < count; ++i) {
        if (!isMapped(display, children[i])) continue;
        if (std::regex_search(titleOf(display, children[i]), pattern)) {
            windows.push_back(children[i]);
        }
    }
    if (children) XFree(children);
    return windows;
}

std::optional<WindowId> waitForWindow(const std::string& title_pattern,
                                      std::chrono::milliseconds timeout) {
    const auto deadline = std::chrono::steady_clock::now() + timeout;
    while (std::chrono::steady_clock::now() < deadline) {
        const std::vector<WindowId> windows = findWindows(title_pattern);
        if (!windows.empty()) return windows.front();
        std::this_thread::sleep_for(std::chrono::milliseconds(200));
    }
    return std::nullopt;
}

std::string windowTitle(WindowId window) {
    const Connection connection;
    return titleOf(connection.get(), window);
}

void requestClose(WindowId window) {
    const Connection connection;
    sendWmProtocol(connection.get(), window, "WM_DELETE_WINDOW", CurrentTime);
}

void raiseWindow(WindowId window) {
    const Connection connection;
    XRaiseWindow(connection.get(), window);
    XSync(connection.get(), False);
}

common::SurfacePtr screenshot(WindowId window) {
    const CommandResult shot = runCommand({"import", "-window", std::to_string(window), "png:-"});
    if (shot.status != 0 || shot.output.empty()) return nullptr;
    SDL_RWops* source =
        SDL_RWFromConstMem(shot.output.data(), static_cast<int>(shot.output.size()));
    common::SurfacePtr image(IMG_Load_RW(source, 1));
    if (!image) return nullptr;
    return common::SurfacePtr(SDL_ConvertSurfaceFormat(image.get(), SDL_PIXELFORMAT_RGB888, 0));
}

}  // namespace ostrel::e2e
