/*
 * Turns a stream of packets into presses per button and a series of values per analog byte. The
 * header's console name selects the table that lays out the history, and each packet inside the
 * span then feeds the press cutter and the analog lists, so their values share the index of times.
 * The packet period can be worked out only after the last packet, and closing the presses still
 * open depends on it.
 */
#include "input_history.h"

#include <algorithm>

namespace ostrel::practice {

namespace {

int analogValue(const std::string& bits, const common::AnalogByte& byte) {
    unsigned int value = 0;
    for (std::size_t i = 0; i < 8; ++i) {
        // The first bit is the most significant: with only the first and seventh set, value is 128
        // + 2 = 130 before decoding.
        value = value * 2 + (bits[byte.first_bit + i] == record::SET_BIT ? 1u : 0u);
    }
    return common::decodeAnalogByte(value, byte.coding);
}

// Cuts each button's presses out of the packets as they arrive.
class PressCutter final {
public:
    // Keeps a reference and sizes down_since_ from it, so the list must be filled beforehand and
    // outlive the cutter.
    explicit PressCutter(std::vector<ButtonHistory>& buttons)
        : buttons_(buttons), down_since_(buttons.size()) {}

    void add(const common::ConsoleInfo& console, Micros time_us, const std::string& bits) {
        for (std::size_t i = 0; i < buttons_.size(); ++i) {
            const bool down = bits[console.buttons[i].index] == record::SET_BIT;
            // Later packets with the button still down keep the first time, which is where the
            // press began.
            if (down && !down_since_[i]) down_since_[i] = time_us;
            if (!down && down_since_[i]) {
                buttons_[i].presses.push_back({*down_since_[i], time_us, false});
                down_since_[i].reset();
            }
        }
    }

    void finish(Micros end_us) {
        for (std::size_t i = 0; i < buttons_.size(); ++i) {
            if (down_since_[i]) buttons_[i].presses.push_back({*down_since_[i], end_us, true});
        }
    }

private:
    std::vector<ButtonHistory>& buttons_;
    std::vector<std::optional<Micros>> down_since_;
};

// The order matters: PressCutter pairs buttons with the console table by index, and stick n is
// read back from axes 2n and 2n + 1.
void prepare(InputHistory& history, const common::ConsoleInfo& console) {
    history.console = &console;
    for (const common::ButtonBit& bit : console.buttons) history.buttons.push_back({bit.name, {}});
    for (const common::StickBytes& stick : console.sticks) {
        history.axes.push_back({stick.x, {}});
        history.axes.push_back({stick.y, {}});
    }
    for (const common::AnalogByte& trigger : console.triggers) {
        history.triggers.push_back({trigger, {}});
    }
}

void keepAnalogValues(std::vector<AnalogHistory>& analogs, const std::string& bits) {
    for (AnalogHistory& analog : analogs) {
        analog.values.push_back(static_cast<std::int16_t>(analogValue(bits, analog.byte)));
    }
}

Micros medianInterval(const std::vector<Micros>& times) {
    if (times.size() < 2) return 0;
    std::vector<Micros> intervals(times.size() - 1);
    for (std::size_t i = 1; i < times.size(); ++i) intervals[i - 1] = times[i] - times[i - 1];
    const auto middle = intervals.begin() + static_cast<std::ptrdiff_t>(intervals.size() / 2);
    // Only the middle element needs its sorted place. An even count takes the upper of the two
    // middles: 8, 8, 9, 30 gives 9, so one long gap hardly moves the period.
    std::nth_element(intervals.begin(), middle, intervals.end());
    return *middle;
}

bool inSpan(const Span& span, Micros time_us) {
    if (span.from_us && time_us < *span.from_us) return false;
    return !span.to_us || time_us <= *span.to_us;
}

}  // namespace

HistoryResult readHistory(record::RecordingReader& reader, const Span& span) {
    HistoryResult result;
    common::Result<> header = reader.readHeader();
    if (!header.ok()) {
        result.error = std::move(header.error);
        return result;
    }
    InputHistory& history = result.history;
    const common::ConsoleInfo* console = common::consoleNamed(reader.header().console);
    if (!console) return result;  // a recording without packets names no console
    prepare(history, *console);
    PressCutter presses(history.buttons);
    record::RecordedPacket packet;
    record::RecordingReader::Next next;
    while ((next = reader.next(packet)) == record::RecordingReader::Next::Packet) {
        if (!inSpan(span, packet.time_us)) continue;
        history.times.push_back(packet.time_us);
        presses.add(*history.console, packet.time_us, packet.bits);
        keepAnalogValues(history.axes, packet.bits);
        keepAnalogValues(history.triggers, packet.bits);
    }
    result.error = reader.error();
    result.warning = reader.warning();
    history.period_us = medianInterval(history.times);
    // Must follow period_us, which endUs() adds to the last time. With a single packet the period
    // is 0, so a button held there gets a press of no length.
    presses.finish(history.endUs());
    return result;
}

}  // namespace ostrel::practice
