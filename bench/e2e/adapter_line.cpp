#include "adapter_line.h"

#include <stdexcept>

namespace ostrel::e2e {

namespace {

struct PacketShape {
    int bits;
    int a_bit;
    int stick_x_byte;  // first bit of the stick's X byte, or -1
    int centre;        // the stick byte at rest
};

PacketShape shapeOf(Console console) {
    switch (console) {
        case Console::Nes:
            return {8, 0, -1, 0};
        case Console::Snes:
            return {16, 8, -1, 0};
        case Console::N64:
            return {32, 0, 16, 0};
        case Console::GameCube:
            return {64, 7, 16, 128};
    }
    return {8, 0, -1, 0};
}

void writeByte(std::string& packet, int first_bit, unsigned value) {
    for (int i = 0; i < 8; ++i) packet[first_bit + i] = (value & (0x80u >> i)) ? '1' : '\0';
}

}  // namespace

std::string_view consoleLabel(Console console) {
    switch (console) {
        case Console::Nes:
            return "NES";
        case Console::Snes:
            return "SNES";
        case Console::N64:
            return "N64";
        case Console::GameCube:
            return "GameCube";
    }
    return "";
}

std::string_view consoleType(Console console) {
    switch (console) {
        case Console::Nes:
            return "nes";
        case Console::Snes:
            return "snes";
        case Console::N64:
            return "n64";
        case Console::GameCube:
            return "gamecube";
    }
    return "";
}

std::string packetFor(Console console, const PadState& pad) {
    const PacketShape shape = shapeOf(console);
    std::string packet(shape.bits, '\0');
    if (pad.a_pressed) packet[shape.a_bit] = '1';
    if (console == Console::GameCube) {
        for (int first_bit : {24, 32, 40}) writeByte(packet, first_bit, 128);
    }
    if (shape.stick_x_byte >= 0) {
        writeByte(packet, shape.stick_x_byte,
                  static_cast<unsigned>(shape.centre + pad.stick_x) & 0xffu);
    }
    return packet + '\n';
}

std::chrono::nanoseconds packetTime(Console console) {
    return BYTE_TIME * (shapeOf(console).bits + 1);
}

AdapterLine::AdapterLine() {
    std::string error;
    terminal_ = adapter_sim::PseudoTerminal::open(error);
    if (!terminal_) throw std::runtime_error("no pseudo-terminal: " + error);
}

bool AdapterLine::write(std::string_view packet) {
    return terminal_->write(packet) == packet.size();
}

}  // namespace ostrel::e2e
