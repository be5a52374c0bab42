#pragma once

#include <string>
#include <string_view>

#include "link_state.h"
#include "serial_link.h"

namespace ostrel::link {

// ESC "[2J" ESC "[H": the adapter begins every menu screen with it.
inline constexpr std::string_view MENU_FRAMING = "\x1b[2J\x1b[H";

// Takes one received chunk into the menu capture. When a screen has been
// completed by the next framing sequence, makes an immediate draw of it
// through `draw_now` with dont_draw_menu held at 0.
void stripMenuData(LinkState& link, std::string_view chunk, const DrawNow& draw_now);

// Line spacing of the overlay in pixels: the font size less 3.
int menu_spacing(int menu_font_size);

// Scroll offset in pixels (>= 0) that keeps the last cursor line in view.
int getMenuYOffset(std::string_view menu_data, int window_height, int menu_font_size);

}  // namespace ostrel::link
