#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "common/game_console/game_console.h"

// Controller packets as the adapter puts them on the line: one character per
// bit, 0x00 for a clear bit and "1" for a set one, without the closing LF.
// Everything here is pure: a console and a state (or a time) in, bits out.
namespace ostrel::adapter_sim {

// Packets follow the program's own console table (common/game_console/game_console.h).
using common::Console;

// The console's buttons by control name, in the order the demonstration
// presses them (the table's order).
std::vector<std::string_view> buttonNames(Console console);

// One poll of the controller. Axes are -128..127 with 0 at the centre and
// positive up and right; triggers 0..255. Consoles ignore what they lack.
struct ControllerState {
    std::vector<std::string> pressed{};  // control names of the held buttons
    int stick_x = 0;                     // the main stick (the N64's only one)
    int stick_y = 0;
    int cstick_x = 0;  // GameCube C stick
    int cstick_y = 0;
    int trig_l = 0;  // GameCube analog triggers
    int trig_r = 0;
};

std::string encodePacket(Console console, const ControllerState& state);

// The built-in demonstration, `seconds` after it started: each button held in
// turn for BUTTON_HOLD_SECONDS, sticks circling once every CIRCLE_SECONDS,
// triggers rising and falling over the same period.
inline constexpr double BUTTON_HOLD_SECONDS = 0.25;
inline constexpr double CIRCLE_SECONDS = 2.0;
inline constexpr int STICK_RADIUS = 100;
ControllerState demoState(Console console, double seconds);

}  // namespace ostrel::adapter_sim
