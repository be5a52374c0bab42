#pragma once

#include <SDL.h>

#include <string>
#include <string_view>

#include "display_state.h"

// The adapter-menu overlay: the adapter's menu screen as white text on
// black over the whole window, in window pixels.
namespace ostrel::display {

// Paints `menu_data` over `surface`: black fill, then each line from the
// top, scrolled so the cursor line stays in view, `menu_spacing` apart. CR
// characters are dropped; a line holding NUL ends the drawing there. Lines
// are not drawn when state.menu_font is absent.
void drawMenuOverlay(const DisplayState& state, std::string_view menu_data,
                     const DisplaySettings& settings, SDL_Surface* surface);

// Line spacing of the overlay in pixels: the font size less 3.
int menu_spacing(int menu_font_size);

// Scroll offset in pixels (>= 0) that keeps the last cursor line of
// `menu_data` in view in a window `window_height` pixels high.
int getMenuYOffset(std::string_view menu_data, int window_height, int menu_font_size);

// Bytes 1..255 read as ISO 8859-1, written as UTF-8. Not for text with NUL.
std::string latin1ToUtf8(std::string_view text);

}  // namespace ostrel::display
