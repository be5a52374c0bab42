#pragma once

#include <chrono>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "common/game_console/game_console.h"
#include "pseudo_terminal.h"

// The harness's adapter: packets of each console built bit by bit, written
// into a pseudo-terminal that the program opens as its serial port.
namespace ostrel::e2e {

using Clock = std::chrono::steady_clock;

// One byte at 115200 baud, 8N1: ten bit times.
inline constexpr std::chrono::nanoseconds BYTE_TIME{1'000'000'000LL * 10 / 115200};

using common::Console;

// What one packet carries: the "a" button and the main stick's X deflection
// (-100..100, ignored by consoles without a stick); every other control rests.
struct PadState {
    bool a_pressed = false;
    int stick_x = 0;
};

// The packet's bytes as the adapter sends them: one byte per bit, "1" or
// 0x00, and a line feed.
std::string packetFor(Console console, const PadState& pad);

// The time the line needs for one packet of `console`.
std::chrono::nanoseconds packetTime(Console console);

class AdapterLine final {
public:
    // Opens the pseudo-terminal; throws when there is none.
    AdapterLine();
    const std::string& devicePath() const { return terminal_->slavePath(); }

    // Writes the whole packet; false when the line's buffer is full (the
    // program has stopped reading).
    bool write(std::string_view packet);

private:
    std::unique_ptr<adapter_sim::PseudoTerminal> terminal_;
};

}  // namespace ostrel::e2e
