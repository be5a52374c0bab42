/*
 * Times how long packets of a foreign length keep arriving. The observing side keeps the arrival
 * of the first and the latest such packet, and the query compares the two. Time passes only with
 * arrivals, so silence does not lengthen a mismatch.
 */
#include "console_mismatch.h"

namespace ostrel::display {

namespace {

const common::ConsoleInfo* byLength(std::size_t length) {
    return common::consoleWithPacketLength(length);
}

std::string bitsText(const common::ConsoleInfo& console) {
    return " (" + std::to_string(console.packet_length) + " bits)";
}

}  // namespace

PacketLengthWatch::PacketLengthWatch(common::Console skin_console)
    : expected_(common::consoleInfo(skin_console).packet_length) {}

void PacketLengthWatch::observe(std::size_t length, link::Micros arrival_us) {
    if (!byLength(length)) return;
    if (length == expected_) {
        since_us_.reset();
        return;
    }
    // A switch from one foreign length to another restarts the count.
    if (!since_us_ || length != seen_length_) {
        since_us_ = arrival_us;
        seen_length_ = length;
    }
    latest_us_ = arrival_us;
}

std::optional<std::size_t> PacketLengthWatch::mismatchedLength() const {
    // Foreign packets at 2,000,000 and 2,999,999 give none; one more of that length at 3,000,000
    // gives it.
    if (!since_us_ || latest_us_ - *since_us_ < MISMATCH_US) return std::nullopt;
    return seen_length_;
}

std::string PacketLengthWatch::describe(std::size_t sent_length) const {
    const common::ConsoleInfo* sent = byLength(sent_length);
    const common::ConsoleInfo* expected = byLength(expected_);
    if (!sent || !expected) return {};
    return "The adapter sends " + std::string(sent->label) + " packets" + bitsText(*sent) +
           "; the skin expects " + std::string(expected->label) + bitsText(*expected);
}

}  // namespace ostrel::display
