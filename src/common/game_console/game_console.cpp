/*
 * Holds the constant packet layouts of the consoles and looks them up by enum value, name or
 * packet length. Each ConsoleInfo refers by span to the button, stick and trigger arrays defined
 * before it; these have static storage, so pointers and references into the built-in table stay
 * valid for the whole run. The two byte coders convert between an analog byte and its value. The
 * name tests at the end go through consoleInfo, so they know the built-in table only, not one
 * passed in by a test.
 */
#include "game_console.h"

#include <algorithm>
#include <array>

namespace ostrel::common {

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

// The packet is 16 characters long, but positions 12 to 15 carry no button here.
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

// Positions 8 and 9 have no button, so an entry's place in this array is not its bit index.
// Buttons stop at 15 because the stick bytes start at 16.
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

// Each axis takes eight characters: x fills 16 to 23 and y 24 to 31, which ends the 32-character
// packet.
constexpr std::array<StickBytes, 1> N64_STICKS = {{
    {{"stick_x", 16, ByteCoding::twos_complement},
     {"stick_y", 24, ByteCoding::twos_complement},
     "n64_dz",
     "n64_dz_en"},
}};

// The four axes fill positions 16 to 47, right up to the first trigger byte at 48.
constexpr std::array<StickBytes, 2> GAMECUBE_STICKS = {{
    {{"lstick_x", 16, ByteCoding::offset_binary},
     {"lstick_y", 24, ByteCoding::offset_binary},
     "gc_dz",
     "gc_dz_en"},
    {{"cstick_x", 32, ByteCoding::offset_binary},
     {"cstick_y", 40, ByteCoding::offset_binary},
     "gc_c_dz",
     "gc_c_dz_en"},
}};

// The last field must be a name from GAMECUBE_BUTTONS. The second byte covers 56 to 63, the end of
// the 64-character packet.
constexpr std::array<AnalogByte, 2> GAMECUBE_TRIGGERS = {{
    {"trig_l", 48, ByteCoding::plain, "l"},
    {"trig_r", 56, ByteCoding::plain, "r"},
}};

// Rows follow the order of the enum. Packet lengths must stay distinct, because
// consoleWithPacketLength returns the first row that matches.
constexpr std::array<ConsoleInfo, 4> BUILT_IN_CONSOLES = {{
    {Console::nes, "nes", "NES", 8, NES_BUTTONS, {}, {}, false},
    {Console::snes, "snes", "SNES", 16, SNES_BUTTONS, {}, {}, false},
    {Console::n64, "n64", "N64", 32, N64_BUTTONS, N64_STICKS, {}, false},
    {Console::gamecube, "gamecube", "GameCube", 64, GAMECUBE_BUTTONS, GAMECUBE_STICKS,
     GAMECUBE_TRIGGERS, true},
}};

// consoleInfo(Console) indexes the table by the enum's value.
constexpr bool eachConsoleAtItsIndex() {
    for (std::size_t i = 0; i < BUILT_IN_CONSOLES.size(); ++i) {
        if (static_cast<std::size_t>(BUILT_IN_CONSOLES[i].console) != i) return false;
    }
    return true;
}
// Swapping two rows stops the build here instead of making consoleInfo return the wrong console.
static_assert(eachConsoleAtItsIndex());
// Catches a missing row. It names the last enumerator, so a console added after gamecube has to
// replace it here.
static_assert(BUILT_IN_CONSOLES.size() == static_cast<std::size_t>(Console::gamecube) + 1);

}  // namespace

std::span<const ConsoleInfo> consoles() {
    return BUILT_IN_CONSOLES;
}

const ConsoleInfo& consoleInfo(Console console) {
    return BUILT_IN_CONSOLES.at(static_cast<std::size_t>(console));
}

// Searches by value instead of indexing, as a table passed in may leave consoles out or order them
// differently.
const ConsoleInfo* findConsole(Console console, std::span<const ConsoleInfo> table) {
    for (const ConsoleInfo& info : table) {
        if (info.console == console) return &info;
    }
    return nullptr;
}

const ConsoleInfo* consoleNamed(std::string_view name, std::span<const ConsoleInfo> table) {
    for (const ConsoleInfo& info : table) {
        if (info.name == name) return &info;
    }
    return nullptr;
}

const ConsoleInfo* consoleWithPacketLength(std::size_t bits, std::span<const ConsoleInfo> table) {
    for (const ConsoleInfo& info : table) {
        if (info.packet_length == bits) return &info;
    }
    return nullptr;
}

int decodeAnalogByte(unsigned int byte, ByteCoding coding) {
    // Only the low eight bits count, so the result stays in the coding's range whatever else is
    // set.
    const int value = static_cast<int>(byte & 0xFFu);
    switch (coding) {
        case ByteCoding::twos_complement:
            // 127 stays 127, while 128 becomes -128 and 200 becomes -56.
            return value >= 128 ? value - 256 : value;
        case ByteCoding::offset_binary:
            // 0 becomes -128, 128 becomes 0 and 255 becomes 127.
            return value - 128;
        case ByteCoding::plain:
            return value;
    }
    // Reached only by a value that is none of the enumerators.
    return value;
}

unsigned int encodeAnalogByte(int value, ByteCoding coding) {
    switch (coding) {
        case ByteCoding::twos_complement:
            // The conversion to unsigned wraps, and the mask keeps the low byte: -56 gives 200,
            // which decodes to -56 again.
            return static_cast<unsigned int>(std::clamp(value, -128, 127)) & 0xFFu;
        case ByteCoding::offset_binary:
            // Clamping before the shift keeps the sum within 0 to 255: 300 becomes 127 and is sent
            // as 255.
            return static_cast<unsigned int>(std::clamp(value, -128, 127) + 128);
        case ByteCoding::plain:
            return static_cast<unsigned int>(std::clamp(value, 0, 255));
    }
    return 0;
}

bool isButtonName(Console console, std::string_view name) {
    const auto buttons = consoleInfo(console).buttons;
    return std::any_of(buttons.begin(), buttons.end(),
                       [&](const ButtonBit& bit) { return bit.name == name; });
}

bool isAxisName(Console console, std::string_view name) {
    const auto sticks = consoleInfo(console).sticks;
    // Either axis of a stick matches; a console without sticks has an empty span, so the answer is
    // false.
    return std::any_of(sticks.begin(), sticks.end(), [&](const StickBytes& stick) {
        return stick.x.name == name || stick.y.name == name;
    });
}

bool isTriggerName(Console console, std::string_view name) {
    const auto triggers = consoleInfo(console).triggers;
    // Compares the trigger's own name, such as "trig_l"; the "l" in its counter field is a button
    // name and does not match here.
    return std::any_of(triggers.begin(), triggers.end(),
                       [&](const AnalogByte& trigger) { return trigger.name == name; });
}

}  // namespace ostrel::common
