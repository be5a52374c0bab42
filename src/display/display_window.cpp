#include "display_window.h"

#include <SDL_image.h>
#include <SDL_ttf.h>

#include "common/console.h"
#include "common/paths.h"
#include "common/version.h"
#include "draw.h"
#include "link/serial_link.h"
#include "resources.h"
#include "right_click_menu.h"

namespace ostrel::display {

namespace {

DrawContext drawContext(DisplayPhase& phase) {
    return DrawContext{phase.state, phase.link, phase.settings, phase.skin, phase.background};
}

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

void resizeWindow(DisplayPhase& phase, int width, int height) {
    phase.state.window_width = width;
    phase.state.window_height = height;
    phase.state.gameDisplay = SDL_GetWindowSurface(phase.window.get());
    setCaption(phase);
    DrawContext context = drawContext(phase);
    draw(context, 1);
}

// SDL reports a user's resize as RESIZED followed by SIZE_CHANGED, and a
// size set by the program as SIZE_CHANGED alone; both are handled, and the
// second repaint of a pair keeps the already scaled picture as it is.
void handleWindowEvent(DisplayPhase& phase, const SDL_WindowEvent& event) {
    if (event.event != SDL_WINDOWEVENT_RESIZED && event.event != SDL_WINDOWEVENT_SIZE_CHANGED) {
        return;
    }
    resizeWindow(phase, event.data1, event.data2);
}

}  // namespace

GraphicsLayer::GraphicsLayer() {
    SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
    video_ = SDL_Init(SDL_INIT_VIDEO) == 0;
    if (!video_) {
        common::printLine(std::string("Error - Unable to start the display: ") + SDL_GetError());
        return;
    }
    text_ = TTF_Init() == 0;
    if (!text_) {
        common::printLine(std::string("Error - Unable to start text rendering: ") + TTF_GetError());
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
    return std::string("Ostrel - ") + VERSION + " - " + device_name + " (" + std::to_string(width) +
           "x" + std::to_string(height) + ")";
}

bool openDisplayWindow(DisplayPhase& phase) {
    DisplayState& state = phase.state;
    const common::SurfacePtr icon = loadIcon(common::resource_path("icon.png"));
    const std::string font_path = common::resource_path("font.ttf");
    state.menu_font = loadFont(font_path, phase.settings.menu_font_size);
    state.font = loadFont(font_path, rcm_font_size);
    state.window_width = phase.background.width;
    state.window_height = phase.background.height;

    phase.window = createWindow(phase, icon.get());
    if (!phase.window) {
        common::printLine(std::string("Error - Unable to open the display window: ") +
                          SDL_GetError());
        return false;
    }
    state.gameDisplay = SDL_GetWindowSurface(phase.window.get());
    phase.clock = FrameClock{};
    // The first draw composes the skin at rest, before any packet.
    phase.link.got_new_packet = true;
    return true;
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
            handleMouseButton(phase.state, phase.skin, event.button.x, event.button.y,
                              event.button.button);
            return;
        default:
            return;
    }
}

void runFrame(DisplayPhase& phase) {
    SDL_Event event;
    while (SDL_PollEvent(&event)) handleEvent(phase, event);

    DrawContext context = drawContext(phase);
    const link::LinkSettings link_settings{phase.settings.show_menu};
    link::readData(phase.link, link_settings, phase.skin, [&context] { draw(context); });
    draw(context);
    SDL_UpdateWindowSurface(phase.window.get());
}

int runDisplayPhase(link::LinkState& link, const DisplaySettings& settings, skin::Skin& skin,
                    const skin::Background& background, const FramePresented& presented) {
    GraphicsLayer graphics;
    int status = 1;
    if (graphics.ok()) {
        DisplayPhase phase{link, settings, skin, background};
        if (openDisplayWindow(phase)) {
            while (!phase.closed) {
                runFrame(phase);
                if (presented) presented(skin, background, settings);
                waitForNextFrame(phase.clock);
            }
            status = 0;
        }
    }
    // The port closes before the graphics layer shuts down, when `graphics`
    // goes out of scope.
    link.ser.reset();
    return status;
}

}  // namespace ostrel::display
