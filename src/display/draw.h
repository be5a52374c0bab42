#pragma once

#include <SDL.h>

#include <optional>
#include <string>

#include "display_state.h"
#include "skin/skin.h"

namespace ostrel::display {

// Everything one draw reads or writes.
struct DrawContext {
    DisplayState& state;
    const DisplaySettings& settings;
    skin::Skin& skin;
    const skin::Background& background;
};

// What the window shows over the picture, bottom to top.
struct WindowLayers {
    bool compose = false;                  // compose the skin's state anew first
    bool dimmed = false;                   // the picture is not live
    std::string status_line;               // a line about the adapter; empty for none
    const std::string* overlay = nullptr;  // the adapter menu's text, over everything
    bool whole_window = false;             // paint all of the window, not only what changed
};

// The rectangle of the window surface a draw changed (empty when none);
// nothing when it changed, or may have changed, all of it. One rectangle,
// so that a presentation is one image sent to the X server.
using WindowChange = std::optional<SDL_Rect>;

// Paints the window surface (state.gameDisplay, when there is one): the
// picture, composed first when asked, scaled from the full-size frame; the
// layers; the right-click menu under the overlay. A new composition of an
// unscaled picture with no layers paints only the elements that changed,
// so that a press costs its own few pixels instead of the whole window.
WindowChange draw(DrawContext& context, const WindowLayers& layers);

}  // namespace ostrel::display
