#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string_view>

// The four game consoles the adapter reads, each described once: what skins
// and config.txt call it, what the launcher shows, and where each control
// sits in its packets. Everything else (the skins, the recording format, the
// display's deadzones, the counters) reads this table, so a fifth console is
// one more entry in game_console.cpp and one more value here.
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
    // the switch that turns it on ("gc_dz_en"); empty for a stick without one.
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

// Every console, in the order of the launcher's controller box.
std::span<const ConsoleInfo> consoles();

// A console beyond the built-in ones, in the table while this object lives.
// It is added before anything reads packets and removed in reverse order of
// adding; the tests add one to show that a console needs nothing but its
// entry. An entry whose console or name is taken, or beyond the table's
// room for eight, is not added (added() says which).
class AddedConsole {
public:
    explicit AddedConsole(const ConsoleInfo& info);
    ~AddedConsole();
    AddedConsole(const AddedConsole&) = delete;
    AddedConsole& operator=(const AddedConsole&) = delete;

    bool added() const { return added_; }

private:
    bool added_ = false;
    Console console_ = Console::nes;
};

const ConsoleInfo& consoleInfo(Console console);

// The console whose name is exactly `name` (lower case; "NES" is none).
std::optional<Console> consoleNamed(std::string_view name);

// The console whose packets are `bits` characters long; nothing for a
// length no console sends.
std::optional<Console> consoleWithPacketLength(std::size_t bits);

// The value of an analog byte; `byte` is 0..255.
int decodeAnalogByte(unsigned int byte, ByteCoding coding);

// The byte that carries `value`, clamped to what the coding can hold.
unsigned int encodeAnalogByte(int value, ByteCoding coding);

// True when `name` is one of the console's buttons, stick axes or triggers.
bool isButtonName(Console console, std::string_view name);
bool isAxisName(Console console, std::string_view name);
bool isTriggerName(Console console, std::string_view name);

}  // namespace ostrel::common
