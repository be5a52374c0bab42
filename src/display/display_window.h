#pragma once

#include <SDL.h>

#include <string>

#include "display_phase.h"

namespace ostrel::display {

// The graphics layer for the length of the display phase: video, images and
// its own reference on text rendering (which the program started earlier
// and which must outlive the skins' counter fonts). Sets the hint that keeps
// the window framebuffer off the software GL path, so X11 shared memory
// presents it. What fails to start is said on `output`.
class GraphicsLayer final {
public:
    explicit GraphicsLayer(const common::Output& output);
    ~GraphicsLayer();
    GraphicsLayer(const GraphicsLayer&) = delete;
    GraphicsLayer& operator=(const GraphicsLayer&) = delete;
    bool ok() const { return video_ && text_; }

private:
    bool video_ = false;
    bool text_ = false;
};

// "Ostrel - <version> - <device> (<width>x<height>)".
std::string windowCaption(const std::string& device_name, int width, int height);

// The opening steps: icon, fonts, the window at the background's size with
// its caption, the X connection to wait on, and a first frame due that
// composes the skin at rest. Needs a GraphicsLayer. False, after an error
// line, when the window cannot be made. Its lines go to the hooks' output.
bool openDisplayWindow(DisplayPhase& phase);

// Asks for a window of width x height window pixels and draws for that
// size from the next presentation on.
void setWindowSize(DisplayPhase& phase, int width, int height);

// One event: quit sets `closed`; a size change takes the new surface, sets
// the caption and asks for a repaint, as does an exposure; mouse buttons go
// to the right-click menu (a counter reset recomposes at once); pointer
// motion repaints the open menu's highlight. Other events are ignored (the
// mouse wheel is not a button in SDL 2).
void handleEvent(DisplayPhase& phase, const SDL_Event& event);

}  // namespace ostrel::display
