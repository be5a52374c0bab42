#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "common/game_console/game_console.h"
#include "record/recording_reader.h"

// What the hands did during a span of a recording: every button's presses
// and every analog byte's value at each packet, read once through the
// recording reader.
namespace ostrel::practice {

using Micros = std::int64_t;  // microseconds since the recording started

// A press lasts from the first packet with the button down to the first
// packet with it up again, so a one-packet tap lasts one packet period.
struct Press {
    Micros down_us = 0;
    Micros up_us = 0;
    bool held_at_end = false;  // still down at the span's last packet
};

struct ButtonHistory {
    std::string_view name;  // the console table's
    std::vector<Press> presses;
};

// One analog byte's decoded value at each packet of the span (-128..127 for
// a stick axis, 0..255 for a trigger).
struct AnalogHistory {
    common::AnalogByte byte;
    std::vector<std::int16_t> values;
};

struct InputHistory {
    const common::ConsoleInfo* console = nullptr;
    std::vector<Micros> times;  // each packet's arrival, never decreasing
    // The median time between packets. The last packet's state lasts this
    // long, as every other packet's lasts until the next one.
    Micros period_us = 0;
    std::vector<ButtonHistory> buttons;  // in the console table's order
    std::vector<AnalogHistory> axes;     // x then y of each stick, main stick first
    std::vector<AnalogHistory> triggers;

    Micros firstUs() const { return times.empty() ? 0 : times.front(); }
    // One packet period after the last packet.
    Micros endUs() const { return times.empty() ? 0 : times.back() + period_us; }
    // How long the state of packet `index` lasts.
    Micros durationOf(std::size_t index) const {
        return index + 1 < times.size() ? times[index + 1] - times[index] : period_us;
    }
};

// The packets whose times lie in [from_us, to_us]; an open end is the
// recording's own.
struct Span {
    std::optional<Micros> from_us;
    std::optional<Micros> to_us;
};

struct HistoryResult {
    InputHistory history;
    std::string error;    // the reader's line-numbered error; empty when sound
    std::string warning;  // a dropped unfinished last line
};

// Reads the header and every packet (the whole file, so a bad line anywhere
// is reported), keeping those of `span`. A button already down at the
// span's first packet is pressed there; one still down at its last packet
// is released one packet period later.
HistoryResult readHistory(record::RecordingReader& reader, const Span& span);

}  // namespace ostrel::practice
