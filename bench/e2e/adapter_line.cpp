#include "adapter_line.h"

#include <stdexcept>

namespace ostrel::e2e {

namespace {

void writeByte(std::string& packet, const common::AnalogByte& byte, int value) {
    const unsigned int bits = common::encodeAnalogByte(value, byte.coding);
    for (std::size_t i = 0; i < 8; ++i) {
        packet[byte.first_bit + i] = (bits & (0x80u >> i)) ? '1' : '\0';
    }
}

}  // namespace

std::string packetFor(Console console, const PadState& pad) {
    const common::ConsoleInfo& info = common::consoleInfo(console);
    std::string packet(info.packet_length, '\0');
    for (const common::ButtonBit& button : info.buttons) {
        if (button.name == "a" && pad.a_pressed) packet[button.index] = '1';
    }
    for (const common::StickBytes& stick : info.sticks) {
        const bool main_stick = &stick == &info.sticks.front();
        writeByte(packet, stick.x, main_stick ? pad.stick_x : 0);
        writeByte(packet, stick.y, 0);
    }
    for (const common::AnalogByte& trigger : info.triggers) writeByte(packet, trigger, 0);
    return packet + '\n';
}

std::chrono::nanoseconds packetTime(Console console) {
    return BYTE_TIME * static_cast<long>(common::consoleInfo(console).packet_length + 1);
}

AdapterLine::AdapterLine() {
    auto opened = adapter_sim::PseudoTerminal::open();
    if (!opened.ok()) throw std::runtime_error("no pseudo-terminal: " + opened.error);
    terminal_ = std::move(opened.value);
}

bool AdapterLine::write(std::string_view packet) {
    return terminal_->write(packet) == packet.size();
}

}  // namespace ostrel::e2e
