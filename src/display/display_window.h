#pragma once

#include <SDL.h>

#include <functional>
#include <string>

#include "common/sdl_handles.h"
#include "display_state.h"
#include "frame_clock.h"
#include "link/link_state.h"
#include "skin/skin.h"

namespace ostrel::display {

// The display phase: opens the window at the background's size, runs the
// frame loop at up to 60 frames a second until the window is closed, then
// closes the port and the graphics layer. Returns the exit status: 0, or 1
// when the graphics layer or the window could not be opened at all.
// `presented`, when given, runs right after each presentation with the
// skin state just drawn.
using FramePresented =
    std::function<void(const skin::Skin&, const skin::Background&, const DisplaySettings&)>;
int runDisplayPhase(link::LinkState& link, const DisplaySettings& settings, skin::Skin& skin,
                    const skin::Background& background, const FramePresented& presented = {});

// The graphics layer for the length of the display phase: video, images and
// its own reference on text rendering (which the program started earlier
// and which must outlive the skins' counter fonts). Sets the hint that keeps
// the window framebuffer off the software GL path, so X11 shared memory
// presents it.
class GraphicsLayer final {
public:
    GraphicsLayer();
    ~GraphicsLayer();
    GraphicsLayer(const GraphicsLayer&) = delete;
    GraphicsLayer& operator=(const GraphicsLayer&) = delete;
    bool ok() const { return video_ && text_; }

private:
    bool video_ = false;
    bool text_ = false;
};

// One open display window and everything its frames read and write. The
// references must outlive it; the window and fonts are its own.
struct DisplayPhase {
    DisplayPhase(link::LinkState& link_state, const DisplaySettings& display_settings,
                 skin::Skin& current_skin, const skin::Background& current_background)
        : link(link_state),
          settings(display_settings),
          skin(current_skin),
          background(current_background) {}

    link::LinkState& link;
    const DisplaySettings& settings;
    skin::Skin& skin;
    const skin::Background& background;
    DisplayState state;
    common::WindowPtr window;
    FrameClock clock;
    bool closed = false;  // a quit request was handled
};

// "Ostrel - <version> - <device> (<width>x<height>)".
std::string windowCaption(const std::string& device_name, int width, int height);

// The opening steps: icon, fonts, the window at the background's size with
// its caption, and a first frame that composes the skin at rest. Needs a
// GraphicsLayer. False, after an error line, when the window cannot be made.
bool openDisplayWindow(DisplayPhase& phase);

// One event: quit sets `closed`, a size change recreates the surface, sets
// the caption and repaints at once, mouse buttons go to the right-click
// menu. Other events are ignored (the mouse wheel is not a button in SDL 2).
void handleEvent(DisplayPhase& phase, const SDL_Event& event);

// One frame without its wait: all pending events, the link read, the draw,
// presenting the window.
void runFrame(DisplayPhase& phase);

}  // namespace ostrel::display
