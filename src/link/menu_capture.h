#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace ostrel::link {

// ESC "[2J" ESC "[H": the adapter begins every menu screen with it.
inline constexpr std::string_view MENU_FRAMING = "\x1b[2J\x1b[H";

// Longest the adapter-menu buffer may be after a capture, in characters.
inline constexpr std::size_t MENU_BUFFER_LIMIT = 5000;

// The adapter-menu capture between chunks.
struct MenuCapture {
    std::string menu_buffer;  // characters since the last menu framing sequence
    std::string menu_data;    // the menu screen text the overlay draws
};

// Takes one received chunk into the capture. Returns the screen that the
// next framing sequence completed, when it is a clean single screen; the
// overlay shows such a screen at once.
std::optional<std::string> stripMenuData(MenuCapture& capture, std::string_view chunk);

}  // namespace ostrel::link
