#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string_view>

// The four game consoles the adapter reads, each described once: what skins
// and config.txt call it, what the launcher shows, and where each control
// sits in its packets. Everything else (the skins, the recording format, the
// display's deadzones, the counters) reads this table, so a fifth console is
// one more entry in game_console.cpp and one more value here, plus the two
// setting lines of each stick that has a deadzone.
namespace ostrel::common {

enum class Console : std::uint8_t { nes, snes, n64, gamecube };

// A button's bit: 0-based position of its character in the packet.
struct ButtonBit {
    std::size_t index;
    std::string_view name;  // the control name skins refer to
};

// How one analog byte (eight bit characters, most significant first) holds
// its value.
enum class ByteCoding {
    twos_complement,  // a stick axis, -128..127
    offset_binary,    // a stick axis centred on 128: the byte minus 128
    plain,            // a trigger, 0..255
};

struct AnalogByte {
    std::string_view name;  // "stick_x", "trig_l"...
    std::size_t first_bit;
    ByteCoding coding;
    // A trigger's: the button whose counters also count the trigger's
    // analog travel ("l" for "trig_l"); empty for none.
    std::string_view counter = {};
};

struct StickBytes {
    AnalogByte x;
    AnalogByte y;
    // The config.txt keys of the stick's deadzone in steps ("gc_dz") and of
    // the switch that turns it on ("gc_dz_en"): rows of the settings table,
    // read into the display's settings for this stick. Empty for a stick
    // without a deadzone.
    std::string_view deadzone = {};
    std::string_view deadzone_switch = {};
};

struct ConsoleInfo {
    Console console;
    std::string_view name;               // as written in skin.xml's type and matched in config.txt
    std::string_view label;              // as the launcher shows it and config.txt saves it
    std::size_t packet_length;           // bit characters per packet
    std::span<const ButtonBit> buttons;  // in the order their setters run
    std::span<const StickBytes> sticks;  // the main stick first
    std::span<const AnalogByte> triggers;  // analog triggers, left first
    bool feeds_rangebuttons;               // rangebuttons follow the sticks' and triggers' values
};

// Every console, in the order of the launcher's controller box: the
// program's own table, constant. Code that a test runs with a console of its
// own takes the table as a parameter, this one by default.
std::span<const ConsoleInfo> consoles();

// The entry of a value of the enum. Every enumerator is in the built-in
// table at its own index (checked when this is compiled), so this never
// fails for one; a value outside the enum is a fault of the caller and
// throws std::out_of_range. A console found by name or packet length in a
// test's table is read through the entry that lookup returns instead.
const ConsoleInfo& consoleInfo(Console console);

// The entry of `console` in `table`; null when the table has none.
const ConsoleInfo* findConsole(Console console, std::span<const ConsoleInfo> table);

// The entry whose name is exactly `name` (lower case; "NES" is none); null
// for a name no console has, which each caller reports in its own words.
const ConsoleInfo* consoleNamed(std::string_view name,
                                std::span<const ConsoleInfo> table = consoles());

// The entry whose packets are `bits` characters long; null for a length no
// console sends.
const ConsoleInfo* consoleWithPacketLength(std::size_t bits,
                                           std::span<const ConsoleInfo> table = consoles());

// The value of an analog byte; `byte` is 0..255.
int decodeAnalogByte(unsigned int byte, ByteCoding coding);

// The byte that carries `value`, clamped to what the coding can hold.
unsigned int encodeAnalogByte(int value, ByteCoding coding);

// True when `name` is one of the console's buttons, stick axes or triggers.
bool isButtonName(Console console, std::string_view name);
bool isAxisName(Console console, std::string_view name);
bool isTriggerName(Console console, std::string_view name);

}  // namespace ostrel::common
