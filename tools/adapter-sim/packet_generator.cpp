#include "packet_generator.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <map>
#include <numbers>

namespace ostrel::adapter_sim {

namespace {

constexpr char CLEAR = '\0';
constexpr char SET = '1';

struct BitMap {
    std::size_t length;
    std::map<std::string_view, std::size_t> buttons;  // control name -> bit index
};

const BitMap& bitMap(Console console) {
    static const BitMap nes{8,
                            {{"a", 0},
                             {"b", 1},
                             {"select", 2},
                             {"start", 3},
                             {"up", 4},
                             {"down", 5},
                             {"left", 6},
                             {"right", 7}}};
    static const BitMap snes{16,
                             {{"b", 0},
                              {"y", 1},
                              {"select", 2},
                              {"start", 3},
                              {"up", 4},
                              {"down", 5},
                              {"left", 6},
                              {"right", 7},
                              {"a", 8},
                              {"x", 9},
                              {"l", 10},
                              {"r", 11}}};
    static const BitMap n64{32,
                            {{"a", 0},
                             {"b", 1},
                             {"z", 2},
                             {"start", 3},
                             {"up", 4},
                             {"down", 5},
                             {"left", 6},
                             {"right", 7},
                             {"l", 10},
                             {"r", 11},
                             {"cup", 12},
                             {"cdown", 13},
                             {"cleft", 14},
                             {"cright", 15}}};
    static const BitMap gamecube{64,
                                 {{"start", 3},
                                  {"y", 4},
                                  {"x", 5},
                                  {"b", 6},
                                  {"a", 7},
                                  {"l", 9},
                                  {"r", 10},
                                  {"z", 11},
                                  {"up", 12},
                                  {"down", 13},
                                  {"right", 14},
                                  {"left", 15}}};
    switch (console) {
        case Console::nes:
            return nes;
        case Console::snes:
            return snes;
        case Console::n64:
            return n64;
        case Console::gamecube:
            return gamecube;
    }
    return nes;
}

// Writes `byte` as 8 bit characters from `first`, most significant first.
void putByte(std::string& bits, std::size_t first, unsigned int byte) {
    for (std::size_t i = 0; i < 8; ++i) {
        bits[first + i] = (byte >> (7 - i)) & 1u ? SET : CLEAR;
    }
}

int clampAxis(int value) {
    return std::clamp(value, -128, 127);
}

unsigned int twosComplement(int axis) {
    return static_cast<unsigned int>(clampAxis(axis)) & 0xFFu;
}

unsigned int offsetBinary(int axis) {
    return static_cast<unsigned int>(clampAxis(axis) + 128);
}

unsigned int triggerByte(int value) {
    return static_cast<unsigned int>(std::clamp(value, 0, 255));
}

void putAnalogs(Console console, const ControllerState& state, std::string& bits) {
    if (console == Console::n64) {
        putByte(bits, 16, twosComplement(state.stick_x));
        putByte(bits, 24, twosComplement(state.stick_y));
        return;
    }
    if (console != Console::gamecube) return;
    // A real pad always reports this bit set; the reader ignores it.
    bits[8] = SET;
    putByte(bits, 16, offsetBinary(state.stick_x));
    putByte(bits, 24, offsetBinary(state.stick_y));
    putByte(bits, 32, offsetBinary(state.cstick_x));
    putByte(bits, 40, offsetBinary(state.cstick_y));
    putByte(bits, 48, triggerByte(state.trig_l));
    putByte(bits, 56, triggerByte(state.trig_r));
}

std::vector<std::string_view> namesByBit(Console console) {
    std::vector<std::pair<std::size_t, std::string_view>> by_bit;
    for (const auto& [name, bit] : bitMap(console).buttons) by_bit.emplace_back(bit, name);
    std::sort(by_bit.begin(), by_bit.end());
    std::vector<std::string_view> names;
    for (const auto& entry : by_bit) names.push_back(entry.second);
    return names;
}

// 0 at the start of each period, 1 halfway, back to 0 at its end.
double triangle(double seconds, double period) {
    const double phase = std::fmod(seconds, period) / period;
    return phase < 0.5 ? 2 * phase : 2 * (1 - phase);
}

}  // namespace

std::optional<Console> consoleFromName(std::string_view name) {
    if (name == "nes") return Console::nes;
    if (name == "snes") return Console::snes;
    if (name == "n64") return Console::n64;
    if (name == "gamecube") return Console::gamecube;
    return std::nullopt;
}

std::size_t packetLength(Console console) {
    return bitMap(console).length;
}

const std::vector<std::string_view>& buttonNames(Console console) {
    // Indexed by Console, whose values run nes, snes, n64, gamecube from 0.
    static const std::array<std::vector<std::string_view>, 4> names = {
        namesByBit(Console::nes), namesByBit(Console::snes), namesByBit(Console::n64),
        namesByBit(Console::gamecube)};
    return names[static_cast<std::size_t>(console)];
}

std::string encodePacket(Console console, const ControllerState& state) {
    const BitMap& map = bitMap(console);
    std::string bits(map.length, CLEAR);
    for (const std::string& name : state.pressed) {
        const auto found = map.buttons.find(name);
        if (found != map.buttons.end()) bits[found->second] = SET;
    }
    putAnalogs(console, state, bits);
    return bits;
}

ControllerState demoState(Console console, double seconds) {
    ControllerState state;
    const auto& names = buttonNames(console);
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
