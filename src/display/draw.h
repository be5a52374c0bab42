#pragma once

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
};

// Paints the whole window surface (state.gameDisplay, when there is one):
// the picture, composed first when asked, scaled from the full-size frame;
// the layers; the right-click menu under the overlay.
void draw(DrawContext& context, const WindowLayers& layers);

}  // namespace ostrel::display
