#include "console_mismatch.h"

#include <array>

namespace ostrel::display {

namespace {

struct ConsoleLength {
    std::string_view type;
    std::string_view label;
    std::size_t length;
};

constexpr std::array<ConsoleLength, 4> CONSOLE_LENGTHS = {{
    {"nes", "NES", 8},
    {"snes", "SNES", 16},
    {"n64", "N64", 32},
    {"gamecube", "GameCube", 64},
}};

const ConsoleLength* byLength(std::size_t length) {
    for (const ConsoleLength& console : CONSOLE_LENGTHS) {
        if (console.length == length) return &console;
    }
    return nullptr;
}

const ConsoleLength* byType(std::string_view type) {
    for (const ConsoleLength& console : CONSOLE_LENGTHS) {
        if (console.type == type) return &console;
    }
    return nullptr;
}

std::string bitsText(const ConsoleLength& console) {
    return " (" + std::to_string(console.length) + " bits)";
}

}  // namespace

PacketLengthWatch::PacketLengthWatch(std::string_view skin_type) {
    const ConsoleLength* console = byType(skin_type);
    expected_ = console ? console->length : 0;
}

void PacketLengthWatch::observe(std::size_t length, link::Micros arrival_us) {
    if (!byLength(length) || expected_ == 0) return;
    if (length == expected_) {
        since_us_.reset();
        return;
    }
    if (!since_us_ || length != seen_length_) {
        since_us_ = arrival_us;
        seen_length_ = length;
    }
    latest_us_ = arrival_us;
}

std::optional<std::size_t> PacketLengthWatch::mismatchedLength() const {
    if (!since_us_ || latest_us_ - *since_us_ < MISMATCH_US) return std::nullopt;
    return seen_length_;
}

std::string PacketLengthWatch::describe(std::size_t sent_length) const {
    const ConsoleLength* sent = byLength(sent_length);
    const ConsoleLength* expected = byLength(expected_);
    if (!sent || !expected) return {};
    return "The adapter sends " + std::string(sent->label) + " packets" + bitsText(*sent) +
           "; the skin expects " + std::string(expected->label) + bitsText(*expected);
}

}  // namespace ostrel::display
