/*
 * Builds a complete menu screen as one string, starting with the clear-and-home sequence. The
 * first items have fixed names and later ones are numbered from their position.
 */
#include "menu_screens.h"

#include <algorithm>
#include <array>

namespace ostrel::adapter_sim {

namespace {

constexpr std::array<std::string_view, DEFAULT_MENU_ITEMS> ITEM_NAMES = {
    "Controller type", "Polling rate", "Button test", "Stick calibration", "Exit menu"};

std::string itemName(std::size_t index) {
    if (index < ITEM_NAMES.size()) return std::string(ITEM_NAMES[index]);
    // Index 5, the sixth item, becomes "Option 6".
    return "Option " + std::to_string(index + 1);
}

}  // namespace

std::string menuScreen(std::size_t cursor, std::size_t item_count) {
    // The count is raised to 1 first so that the modulo below never divides by zero. With 5 items,
    // cursor 7 lands on index 2.
    item_count = std::max<std::size_t>(item_count, 1);
    cursor %= item_count;
    std::string screen(SCREEN_START);
    screen += "Simulated adapter setup\r\n";
    screen += "-----------------------\r\n";
    for (std::size_t i = 0; i < item_count; ++i) {
        screen += i == cursor ? "> " : "  ";
        screen += itemName(i) + "\r\n";
    }
    return screen;
}

}  // namespace ostrel::adapter_sim
