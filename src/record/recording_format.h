#pragma once

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "common/game_console/game_console.h"

// The recording file: a versioned text file of the controller packets of one
// session. Header lines first, each beginning with '#':
//
//   # Ostrel input recording
//   # version: 1
//   # started: 2026-12-17T08:16:46+0100
//   # console: gamecube
//
// then one line per complete controller packet: the milliseconds since the
// recording started (monotonic clock, three decimals), one space, and the
// packet's bits as '0'/'1' characters. docs/recordings.md is the user's copy
// of this description.
namespace ostrel::record {

inline constexpr int RECORDING_VERSION = 1;

// One packet of a recording. `bits` holds '0' and '1' only.
struct RecordedPacket {
    std::int64_t time_us = 0;  // microseconds since the recording started
    std::string bits;
};

// The name of the console whose packets are `bits` long ("gamecube" for 64),
// as `consoles` gives it; nothing for any other length.
std::optional<std::string_view> consoleForPacketLength(
    std::size_t bits, std::span<const common::ConsoleInfo> consoles = common::consoles());
// The inverse: the packet length of a console name; nothing for other names.
std::optional<std::size_t> packetLengthOf(
    std::string_view console, std::span<const common::ConsoleInfo> consoles = common::consoles());

// The header lines written when a recording opens, ending with a line end:
// the title, the version and the wall-clock start time.
std::string openingHeader(std::chrono::system_clock::time_point started);
// "# console: <console>\n", written before the first packet line.
std::string consoleLine(std::string_view console);

// Appends "<ms>.<3 decimals> <bits>\n". The packet's characters are taken as
// the adapter sends them: '1' is a set bit, anything else a clear one.
void appendPacketLine(std::string& out, std::int64_t time_us, std::string_view packet);

// The time field of a packet line: "1234.567" for 1234567 microseconds.
std::string timeText(std::int64_t time_us);

// The bits as the skin parses them: a set bit is '1', a clear one '0'.
inline constexpr char SET_BIT = '1';
inline constexpr char CLEAR_BIT = '0';

}  // namespace ostrel::record
