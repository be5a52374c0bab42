#include "display_window.h"

#include <SDL_image.h>
#include <SDL_syswm.h>
#include <SDL_ttf.h>

#include <tuple>

#include "common/console.h"
#include "common/paths.h"
#include "common/version.h"
#include "resources.h"
#include "right_click_menu.h"

namespace ostrel::display {

namespace {

void setCaption(DisplayPhase& phase) {
    const std::string caption =
        windowCaption(phase.link.device_name, phase.state.window_width, phase.state.window_height);
    SDL_SetWindowTitle(phase.window.get(), caption.c_str());
}

// SDL's window surface is always presented from a back buffer, so the
// window is double-buffered without a flag. The window is created hidden:
// the icon can only be given to an existing window, and this way it is in
// place before the window first appears.
common::WindowPtr createWindow(DisplayPhase& phase, SDL_Surface* icon) {
    const std::string caption =
        windowCaption(phase.link.device_name, phase.state.window_width, phase.state.window_height);
    common::WindowPtr window(SDL_CreateWindow(
        caption.c_str(), SDL_WINDOWPOS_UNDEFINED, SDL_WINDOWPOS_UNDEFINED, phase.state.window_width,
        phase.state.window_height, SDL_WINDOW_RESIZABLE | SDL_WINDOW_HIDDEN));
    if (!window) return nullptr;
    if (icon) SDL_SetWindowIcon(window.get(), icon);
    SDL_ShowWindow(window.get());
    return window;
}

// The descriptor of the window's X connection; -1 under any other video
// driver (the offscreen one in tests), where only the port is waited on.
int xConnection(SDL_Window* window) {
#if defined(SDL_VIDEO_DRIVER_X11)
    SDL_SysWMinfo info;
    SDL_VERSION(&info.version);
    if (SDL_GetWindowWMInfo(window, &info) && info.subsystem == SDL_SYSWM_X11) {
        return ConnectionNumber(info.info.x11.display);
    }
#else
    (void)window;
#endif
    return -1;
}

void resizeWindow(DisplayPhase& phase, int width, int height) {
    phase.state.window_width = width;
    phase.state.window_height = height;
    phase.state.gameDisplay = SDL_GetWindowSurface(phase.window.get());
    setCaption(phase);
    phase.loop.repaint = true;
}

// SDL reports a user's resize as RESIZED followed by SIZE_CHANGED, and a
// size set by the program as SIZE_CHANGED alone; both are handled.
void handleWindowEvent(DisplayPhase& phase, const SDL_WindowEvent& event) {
    switch (event.event) {
        case SDL_WINDOWEVENT_RESIZED:
        case SDL_WINDOWEVENT_SIZE_CHANGED:
            resizeWindow(phase, event.data1, event.data2);
            return;
        case SDL_WINDOWEVENT_EXPOSED:
            phase.loop.repaint = true;
            return;
        default:
            return;
    }
}

void handleMouseDown(DisplayPhase& phase, const SDL_MouseButtonEvent& event) {
    DisplayState& state = phase.state;
    const auto menu_before = std::tuple(state.rcm_open, state.rcm_x, state.rcm_y);
    // Counters reset by the menu show their zeros at once.
    if (handleMouseButton(state, *phase.skin, event.x, event.y, event.button)) {
        phase.loop.compose = true;
    }
    if (std::tuple(state.rcm_open, state.rcm_x, state.rcm_y) != menu_before) {
        phase.loop.repaint = true;
    }
    phase.loop.pointer_menu_entry = menuEntryAt(state, event.x, event.y);
}

// The open menu's entry under the pointer is drawn lighter.
void handleMouseMotion(DisplayPhase& phase, const SDL_MouseMotionEvent& event) {
    if (!phase.state.rcm_open) return;
    const int entry = menuEntryAt(phase.state, event.x, event.y);
    if (entry == phase.loop.pointer_menu_entry) return;
    phase.loop.pointer_menu_entry = entry;
    phase.loop.repaint = true;
}

}  // namespace

GraphicsLayer::GraphicsLayer(const common::Output& output) {
    SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
    video_ = SDL_Init(SDL_INIT_VIDEO) == 0;
    if (!video_) {
        output.print(std::string("Error - Unable to start the display: ") + SDL_GetError());
        return;
    }
    text_ = TTF_Init() == 0;
    if (!text_) {
        output.print(std::string("Error - Unable to start text rendering: ") + TTF_GetError());
    }
    // Without PNG support the icon is simply not loaded; its warning says why.
    IMG_Init(IMG_INIT_PNG);
}

GraphicsLayer::~GraphicsLayer() {
    IMG_Quit();
    // TTF_Init counts its users: this only drops the display's reference.
    if (text_) TTF_Quit();
    SDL_Quit();
}

std::string windowCaption(const std::string& device_name, int width, int height) {
    return common::windowTitle(device_name + " (" + std::to_string(width) + "x" +
                               std::to_string(height) + ")");
}

bool openDisplayWindow(DisplayPhase& phase) {
    DisplayState& state = phase.state;
    const common::Output& output = phase.hooks.output;
    const common::SurfacePtr icon = loadIcon(phase.hooks.resources.file("icon.png"), output);
    const std::string& font_path = phase.hooks.resources.font_file;
    state.menu_font = loadFont(font_path, phase.settings.menu_font_size, output);
    state.font = loadFont(font_path, rcm_font_size, output);
    state.window_width = phase.background->width;
    state.window_height = phase.background->height;

    phase.window = createWindow(phase, icon.get());
    if (!phase.window) {
        output.print(std::string("Error - Unable to open the display window: ") + SDL_GetError());
        return false;
    }
    state.gameDisplay = SDL_GetWindowSurface(phase.window.get());
    phase.x_connection = xConnection(phase.window.get());
    // The first frame composes the skin at rest, before any packet.
    phase.loop.compose = true;
    phase.loop.repaint = true;
    return true;
}

void setWindowSize(DisplayPhase& phase, int width, int height) {
    if (width == phase.state.window_width && height == phase.state.window_height) return;
    SDL_SetWindowSize(phase.window.get(), width, height);
    // The window manager may give another size; its event corrects this.
    resizeWindow(phase, width, height);
}

void handleEvent(DisplayPhase& phase, const SDL_Event& event) {
    switch (event.type) {
        case SDL_QUIT:
            phase.closed = true;
            return;
        case SDL_WINDOWEVENT:
            handleWindowEvent(phase, event.window);
            return;
        case SDL_MOUSEBUTTONDOWN:
            handleMouseDown(phase, event.button);
            return;
        case SDL_MOUSEMOTION:
            handleMouseMotion(phase, event.motion);
            return;
        default:
            return;
    }
}

}  // namespace ostrel::display
