/*
 * Maps a console type string to constant tables of its buttons, stick axes and triggers. The three
 * lookups compare the type exactly, case included, and return spans over arrays with static
 * storage, so a result stays valid for the whole run and nothing is copied. A type that a lookup
 * has no table for gets an empty span, so looping over it does nothing.
 */
#include "controls.h"

#include <array>

namespace ostrel::skin {

namespace {

constexpr std::array<ButtonBit, 8> NES_BUTTONS = {{
    {0, "a"},
    {1, "b"},
    {2, "select"},
    {3, "start"},
    {4, "up"},
    {5, "down"},
    {6, "left"},
    {7, "right"},
}};

constexpr std::array<ButtonBit, 12> SNES_BUTTONS = {{
    {0, "b"},
    {1, "y"},
    {2, "select"},
    {3, "start"},
    {4, "up"},
    {5, "down"},
    {6, "left"},
    {7, "right"},
    {8, "a"},
    {9, "x"},
    {10, "l"},
    {11, "r"},
}};

// Bits 8 and 9 have no entry, so an entry's place in the table is not its packet position: "l" is
// the ninth entry but has index 10. Read `index`, never the loop counter.
constexpr std::array<ButtonBit, 14> N64_BUTTONS = {{
    {0, "a"},
    {1, "b"},
    {2, "z"},
    {3, "start"},
    {4, "up"},
    {5, "down"},
    {6, "left"},
    {7, "right"},
    {10, "l"},
    {11, "r"},
    {12, "cup"},
    {13, "cdown"},
    {14, "cleft"},
    {15, "cright"},
}};

// The GameCube reports right before left.
constexpr std::array<ButtonBit, 12> GAMECUBE_BUTTONS = {{
    {3, "start"},
    {4, "y"},
    {5, "x"},
    {6, "b"},
    {7, "a"},
    {9, "l"},
    {10, "r"},
    {11, "z"},
    {12, "up"},
    {13, "down"},
    {14, "right"},
    {15, "left"},
}};

constexpr std::array<std::string_view, 2> N64_AXES = {"stick_x", "stick_y"};
constexpr std::array<std::string_view, 4> GAMECUBE_AXES = {"lstick_x", "lstick_y", "cstick_x",
                                                           "cstick_y"};
constexpr std::array<std::string_view, 2> GAMECUBE_TRIGGERS = {"trig_l", "trig_r"};

}  // namespace

std::span<const ButtonBit> buttonBits(std::string_view type) {
    if (type == "nes") return NES_BUTTONS;
    if (type == "snes") return SNES_BUTTONS;
    if (type == "n64") return N64_BUTTONS;
    if (type == "gamecube") return GAMECUBE_BUTTONS;
    return {};
}

std::span<const std::string_view> stickAxes(std::string_view type) {
    if (type == "n64") return N64_AXES;
    if (type == "gamecube") return GAMECUBE_AXES;
    // "nes" and "snes" also end here, as they have no stick axes.
    return {};
}

std::span<const std::string_view> triggers(std::string_view type) {
    if (type == "gamecube") return GAMECUBE_TRIGGERS;
    return {};
}

}  // namespace ostrel::skin
