/*
 * Builds the text lines of a recording and looks up consoles by packet length or by name. Nothing
 * here keeps state or checks order: the caller puts openingHeader first, then consoleLine, then
 * the packet lines. timeText and appendPacketLine write the form that the recording reader parses.
 */
#include "recording_format.h"

#include <ctime>

#include "common/game_console/game_console.h"
#include "common/local_time.h"

namespace ostrel::record {

namespace {

// ISO 8601 local time with its UTC offset, so a reader elsewhere knows the
// moment without knowing where it was recorded.
std::string wallClockText(std::chrono::system_clock::time_point when) {
    const std::time_t seconds = std::chrono::system_clock::to_time_t(when);
    const std::tm local = common::localTime(seconds);
    char text[64];
    // The text takes 24 characters. strftime would return 0 if it did not fit, which gives an
    // empty string and not a cut one.
    const std::size_t length = std::strftime(text, sizeof text, "%Y-%m-%dT%H:%M:%S%z", &local);
    return std::string(text, length);
}

}  // namespace

std::optional<std::string_view> consoleForPacketLength(
    std::size_t bits, std::span<const common::ConsoleInfo> consoles) {
    const common::ConsoleInfo* console = common::consoleWithPacketLength(bits, consoles);
    if (!console) return std::nullopt;
    return console->name;
}

std::optional<std::size_t> packetLengthOf(std::string_view console,
                                          std::span<const common::ConsoleInfo> consoles) {
    const common::ConsoleInfo* named = common::consoleNamed(console, consoles);
    if (!named) return std::nullopt;
    return named->packet_length;
}

std::string openingHeader(std::chrono::system_clock::time_point started) {
    return "# Ostrel input recording\n# version: " + std::to_string(RECORDING_VERSION) +
           "\n# started: " + wallClockText(started) + "\n";
}

std::string consoleLine(std::string_view console) {
    return "# console: " + std::string(console) + "\n";
}

std::string timeText(std::int64_t time_us) {
    // A negative time would break the padding below: -567 % 1000 becomes "-567", four characters,
    // and 3 - 4 wraps around in size_t.
    if (time_us < 0) time_us = 0;
    std::string fraction = std::to_string(time_us % 1000);
    // For 1234005 microseconds the remainder is 5, padded to "005" for "1234.005"; unpadded,
    // "1234.5" would mean 1234500.
    fraction.insert(0, 3 - fraction.size(), '0');
    return std::to_string(time_us / 1000) + "." + fraction;
}

void appendPacketLine(std::string& out, std::int64_t time_us, std::string_view packet) {
    out += timeText(time_us);
    out += ' ';
    for (const char c : packet) out += c == '1' ? SET_BIT : CLEAR_BIT;
    out += '\n';
}

}  // namespace ostrel::record
