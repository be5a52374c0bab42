#pragma once

#include <SDL.h>

#include <string>
#include <string_view>

#include "display_state.h"
#include "link/link_state.h"

// The adapter-menu overlay: the adapter's menu screen as white text on
// black over the whole window, in window pixels.
namespace ostrel::display {

// The overlay is drawn only when allowed by the settings, while the link
// sees menu text, and when no bytes were waiting at this frame's read.
bool overlayWanted(const link::LinkState& link, const DisplaySettings& settings);

// Paints menu_data over `surface`: black fill, then each line from the
// top, scrolled so the cursor line stays in view, `menu_spacing` apart. CR
// characters are dropped; a line holding NUL ends the drawing there. Lines
// are not drawn when state.menu_font is absent.
void drawMenuOverlay(const DisplayState& state, const link::LinkState& link,
                     const DisplaySettings& settings, SDL_Surface* surface);

// Bytes 1..255 read as ISO 8859-1, written as UTF-8. Not for text with NUL.
std::string latin1ToUtf8(std::string_view text);

}  // namespace ostrel::display
