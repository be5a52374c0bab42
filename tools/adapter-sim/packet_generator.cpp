#include "packet_generator.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <numbers>

namespace ostrel::adapter_sim {

namespace {

constexpr char CLEAR = '\0';
constexpr char SET = '1';

// Writes `byte` as 8 bit characters from `first`, most significant first.
void putByte(std::string& bits, std::size_t first, unsigned int byte) {
    for (std::size_t i = 0; i < 8; ++i) {
        bits[first + i] = (byte >> (7 - i)) & 1u ? SET : CLEAR;
    }
}

// The state's values in the order of the console's sticks and triggers.
void putAnalogs(Console console, const ControllerState& state, std::string& bits) {
    const common::ConsoleInfo& info = common::consoleInfo(console);
    const std::array<std::pair<int, int>, 2> sticks = {
        {{state.stick_x, state.stick_y}, {state.cstick_x, state.cstick_y}}};
    for (std::size_t i = 0; i < info.sticks.size() && i < sticks.size(); ++i) {
        const common::StickBytes& stick = info.sticks[i];
        putByte(bits, stick.x.first_bit, common::encodeAnalogByte(sticks[i].first, stick.x.coding));
        putByte(bits, stick.y.first_bit,
                common::encodeAnalogByte(sticks[i].second, stick.y.coding));
    }
    const std::array<int, 2> triggers = {state.trig_l, state.trig_r};
    for (std::size_t i = 0; i < info.triggers.size() && i < triggers.size(); ++i) {
        const common::AnalogByte& trigger = info.triggers[i];
        putByte(bits, trigger.first_bit, common::encodeAnalogByte(triggers[i], trigger.coding));
    }
    // A real GameCube pad always reports this bit set; the reader ignores it.
    if (console == Console::gamecube) bits[8] = SET;
}

// 0 at the start of each period, 1 halfway, back to 0 at its end.
double triangle(double seconds, double period) {
    const double phase = std::fmod(seconds, period) / period;
    return phase < 0.5 ? 2 * phase : 2 * (1 - phase);
}

}  // namespace

std::vector<std::string_view> buttonNames(Console console) {
    std::vector<std::string_view> names;
    for (const common::ButtonBit& bit : common::consoleInfo(console).buttons) {
        names.push_back(bit.name);
    }
    return names;
}

std::string encodePacket(Console console, const ControllerState& state) {
    const common::ConsoleInfo& info = common::consoleInfo(console);
    std::string bits(info.packet_length, CLEAR);
    for (const std::string& name : state.pressed) {
        for (const common::ButtonBit& bit : info.buttons) {
            if (bit.name == name) bits[bit.index] = SET;
        }
    }
    putAnalogs(console, state, bits);
    return bits;
}

ControllerState demoState(Console console, double seconds) {
    ControllerState state;
    const auto names = buttonNames(console);
    const auto turn = static_cast<std::size_t>(seconds / BUTTON_HOLD_SECONDS);
    state.pressed.emplace_back(names[turn % names.size()]);

    const double angle = 2 * std::numbers::pi * seconds / CIRCLE_SECONDS;
    state.stick_x = static_cast<int>(std::lround(STICK_RADIUS * std::cos(angle)));
    state.stick_y = static_cast<int>(std::lround(STICK_RADIUS * std::sin(angle)));
    // The C stick circles the other way so the two are told apart at a glance.
    state.cstick_x = state.stick_x;
    state.cstick_y = -state.stick_y;
    const int rising = static_cast<int>(std::lround(255 * triangle(seconds, CIRCLE_SECONDS)));
    state.trig_l = rising;
    state.trig_r = 255 - rising;
    return state;
}

}  // namespace ostrel::adapter_sim
