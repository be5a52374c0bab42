#pragma once

#include "display_state.h"
#include "link/link_state.h"
#include "skin/skin.h"

namespace ostrel::display {

// Everything one draw reads or writes.
struct DrawContext {
    DisplayState& state;
    link::LinkState& link;
    const DisplaySettings& settings;
    skin::Skin& skin;
    const skin::Background& background;
};

// Composes the skin when a packet arrived, scales the frame into
// state.gameDisplay when composed or forced, paints the right-click menu
// and the adapter-menu overlay, and clears link.got_new_packet.
void draw(DrawContext& context, int force_redraw = 0);

}  // namespace ostrel::display
