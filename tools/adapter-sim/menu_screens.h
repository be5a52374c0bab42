#pragma once

#include <cstddef>
#include <string>
#include <string_view>

// The adapter's own text menu as it sends it: every screen begins with
// ESC "[2J" ESC "[H" and ends its lines with CR LF; the selected item has a
// ">" before it and the others two spaces.
namespace ostrel::adapter_sim {

inline constexpr std::string_view SCREEN_START = "\x1b[2J\x1b[H";
inline constexpr std::size_t DEFAULT_MENU_ITEMS = 5;

// One whole screen with `item_count` items (at least 1) and the cursor on
// item `cursor` (taken modulo the count).
std::string menuScreen(std::size_t cursor, std::size_t item_count);

}  // namespace ostrel::adapter_sim
