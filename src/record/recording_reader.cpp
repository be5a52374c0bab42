/*
 * Parses a recording from a stream, one line at a time, into packets. readHeader must run first:
 * it takes the version, console and packet length from the '#' lines and stops at the first other
 * line, which stays in line_ for next() to parse as the first packet. Parsing works on line_,
 * which each readLine overwrites, and line_ended_ decides whether a bad line is an error or an
 * unfinished tail. Once error_ is set, next() reads no further. summariseRecording runs through a
 * whole stream, while openRecording hands out a reader for a file.
 */
#include "recording_reader.h"

#include <charconv>
#include <filesystem>
#include <fstream>

#include "common/utf8_path.h"

namespace ostrel::record {

namespace {

// Longer than any line a recording holds (a 64-bit packet with a time of
// twenty digits), short enough that a binary file cannot fill memory.
constexpr std::size_t MAX_LINE_LENGTH = 1024;
// Time fields beyond this many whole milliseconds (over 30 000 years) are
// refused rather than overflowing microseconds.
constexpr std::size_t MAX_MILLISECOND_DIGITS = 15;

bool isDigit(char c) {
    return c >= '0' && c <= '9';
}

bool allDigits(std::string_view text) {
    if (text.empty()) return false;
    for (const char c : text) {
        if (!isDigit(c)) return false;
    }
    return true;
}

std::optional<std::int64_t> parseDigits(std::string_view text) {
    std::int64_t value = 0;
    // from_chars stops at the first character it cannot use, so the end is checked as well: "12x"
    // would otherwise give 12. A value too large for the type gives nothing.
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (error != std::errc() || end != text.data() + text.size()) return std::nullopt;
    return value;
}

// "<digits>.<3 digits>" in microseconds.
std::optional<std::int64_t> parseTime(std::string_view text) {
    const std::size_t dot = text.find('.');
    if (dot == std::string_view::npos) return std::nullopt;
    const std::string_view whole = text.substr(0, dot);
    const std::string_view fraction = text.substr(dot + 1);
    // The largest time let through, 999999999999999.999, is just under 10^18 microseconds, and an
    // int64 holds about 9.2 * 10^18. A minus sign is refused here too, although from_chars would
    // take it.
    if (!allDigits(whole) || whole.size() > MAX_MILLISECOND_DIGITS) return std::nullopt;
    // Exactly three digits, because the fraction is read as a whole number: "12.5" would become
    // 12005 microseconds instead of 12500.
    if (fraction.size() != 3 || !allDigits(fraction)) return std::nullopt;
    const auto ms = parseDigits(whole);
    const auto us = parseDigits(fraction);
    if (!ms || !us) return std::nullopt;
    return *ms * 1000 + *us;
}

bool onlyBits(std::string_view text) {
    for (const char c : text) {
        if (c != SET_BIT && c != CLEAR_BIT) return false;
    }
    return true;
}

// "# key: value" gives key and value; other header lines are comments.
bool splitHeaderLine(std::string_view line, std::string_view& key, std::string_view& value) {
    // The caller has seen the '#', so the line is not empty. Key and value are views into the same
    // text and go stale when the next line is read.
    line.remove_prefix(1);
    while (!line.empty() && line.front() == ' ') line.remove_prefix(1);
    // A colon counts only with a space after it, and the first such colon splits the line. The
    // colons within a start time therefore stay in the value, and the title line, which has none,
    // is a comment.
    const std::size_t colon = line.find(": ");
    if (colon == std::string_view::npos) return false;
    key = line.substr(0, colon);
    value = line.substr(colon + 2);
    return true;
}

std::string tooLong() {
    return "longer than " + std::to_string(MAX_LINE_LENGTH) + " characters";
}

// Printable for an error message: at most 40 characters, control bytes as '?'.
std::string shown(std::string_view text) {
    std::string out;
    for (const char c : text.substr(0, 40)) {
        out += static_cast<unsigned char>(c) < 0x20 || c == 0x7f ? '?' : c;
    }
    if (text.size() > 40) out += "...";
    return out;
}

}  // namespace

// Straight from the stream's buffer: a recording of an hour is tens of
// megabytes, and a formatted read per character costs more than the rest of
// reading it.
RecordingReader::Line RecordingReader::readLine() {
    line_.clear();
    std::streambuf& buffer = *in_.rdbuf();
    bool ended = false;  // by a line end, not by the end of input
    for (int next = buffer.sbumpc(); next != std::char_traits<char>::eof();
         next = buffer.sbumpc()) {
        if (next == '\n') {
            ended = true;
            break;
        }
        // The check comes before the append, so 1024 characters pass and one more gives up. The
        // rest of the line stays unread; both callers turn TooLong into an error that ends the
        // reading, so the remainder is not taken for a new line.
        if (line_.size() == MAX_LINE_LENGTH) {
            ++line_number_;
            return Line::TooLong;
        }
        line_ += static_cast<char>(next);
    }
    if (line_.empty() && !ended) return Line::End;
    ++line_number_;
    line_ended_ = ended;
    if (!line_.empty() && line_.back() == '\r') line_.pop_back();
    return Line::Read;
}

std::string RecordingReader::atLine(const std::string& message) const {
    return "line " + std::to_string(line_number_) + ": " + message;
}

common::Result<> RecordingReader::readHeaderLine() {
    std::string_view key;
    std::string_view value;
    if (!splitHeaderLine(line_, key, value)) return {};
    if (key == "version") {
        // At most eight digits, so the value fits an int when it is stored in the header.
        const auto version =
            allDigits(value) && value.size() < 9 ? parseDigits(value) : std::nullopt;
        if (!version) return {atLine("the version is not a number: " + shown(value))};
        if (*version != RECORDING_VERSION) {
            return {atLine("recording version " + std::to_string(*version) +
                           " is not supported (this Ostrel reads version " +
                           std::to_string(RECORDING_VERSION) + ")")};
        }
        header_.version = static_cast<int>(*version);
    } else if (key == "console") {
        const auto length = packetLengthOf(value, consoles_);
        if (!length) return {atLine("unknown console: " + shown(value))};
        header_.console = std::string(value);
        header_.packet_length = *length;
    } else if (key == "started") {
        header_.started = std::string(value);
    }
    return {};
}

common::Result<> RecordingReader::readHeaderLines() {
    for (;;) {
        const Line read = readLine();
        if (read == Line::TooLong) return {atLine(tooLong())};
        if (read == Line::End) return {};
        if (line_.empty()) continue;
        if (line_.front() != '#') {
            // The first packet line can only be recognised by reading it, so it is kept for next()
            // instead of being lost.
            line_pending_ = true;
            return {};
        }
        common::Result<> header_line = readHeaderLine();
        if (!header_line.ok()) return header_line;
    }
}

common::Result<> RecordingReader::checkHeader() const {
    if (header_.version == 0) {
        return {"not an Ostrel recording: no \"# version:\" line before the packets"};
    }
    // Without a pending packet line a missing console is fine: the recording just holds no
    // packets.
    if (line_pending_ && header_.console.empty()) {
        return {atLine("a packet before the \"# console:\" line")};
    }
    return {};
}

common::Result<> RecordingReader::readHeader() {
    common::Result<> read = readHeaderLines();
    if (read.ok()) read = checkHeader();
    error_ = read.error;  // so that next() answers Error after a refused header
    return read;
}

common::Result<> RecordingReader::parsePacketLine(RecordedPacket& packet) {
    if (line_.front() == '#') return {atLine("a header line after the first packet")};
    const std::size_t space = line_.find(' ');
    if (space == std::string::npos)
        return {atLine("expected \"<milliseconds> <bits>\": " + shown(line_))};
    const auto time_us = parseTime(std::string_view(line_).substr(0, space));
    if (!time_us) {
        return {atLine("the time is not milliseconds with three decimals: " + shown(line_))};
    }
    const std::string_view bits = std::string_view(line_).substr(space + 1);
    if (!onlyBits(bits)) return {atLine("the packet holds characters other than 0 and 1")};
    if (bits.size() != header_.packet_length) {
        return {atLine("a packet of " + std::to_string(bits.size()) + " bits in a " +
                       header_.console + " recording (" + std::to_string(header_.packet_length) +
                       " bits)")};
    }
    // Equal times are allowed. last_time_us_ moves on only once every check has passed, so a
    // rejected line leaves it and `packet` unchanged.
    if (*time_us < last_time_us_) return {atLine("the time goes back to " + timeText(*time_us))};
    last_time_us_ = *time_us;
    packet.time_us = *time_us;
    packet.bits.assign(bits);
    return {};
}

RecordingReader::Next RecordingReader::next(RecordedPacket& packet) {
    if (!error_.empty()) return Next::Error;
    for (;;) {
        if (!line_pending_) {
            const Line read = readLine();
            if (read == Line::End) return Next::End;
            if (read == Line::TooLong) {
                error_ = atLine(tooLong());
                return Next::Error;
            }
        }
        // Cleared before parsing, so that the next call reads a new line instead of parsing this
        // one again.
        line_pending_ = false;
        if (line_.empty()) continue;
        common::Result<> parsed = parsePacketLine(packet);
        if (parsed.ok()) return Next::Packet;
        // A bad line that has its line end was written whole, so it is an error. A tail such as
        // "16.667 0110" in a 64-bit recording, with no line end, only ends the packets with a
        // warning. A tail that parses has already been returned as a packet.
        if (line_ended_) {
            error_ = std::move(parsed.error);
            return Next::Error;
        }
        // An unfinished last line: the writer was stopped in the middle of it.
        warning_ = parsed.error + " (an unfinished last line, left out)";
        return Next::End;
    }
}

RecordingSummary summariseRecording(std::istream& in) {
    RecordingSummary summary;
    RecordingReader reader(in);
    common::Result<> header = reader.readHeader();
    if (!header.ok()) {
        summary.error = std::move(header.error);
        return summary;
    }
    RecordedPacket packet;
    RecordingReader::Next next;
    while ((next = reader.next(packet)) == RecordingReader::Next::Packet) {
        ++summary.packets;
        summary.last_time_us = packet.time_us;
    }
    // Filled in even when the loop stopped at an error: packets and last_time_us then cover the
    // sound lines before it.
    summary.header = reader.header();
    summary.error = reader.error();
    summary.warning = reader.warning();
    return summary;
}

common::Result<RecordingFile> openRecording(const std::string& path,
                                            std::span<const common::ConsoleInfo> consoles) {
    std::error_code ec;
    // Anything but a regular file could block (a FIFO) or never end (a device).
    if (!std::filesystem::is_regular_file(common::utf8Path(path), ec))
        return {.error = "No recording file at " + path};
    auto file = std::make_unique<std::ifstream>(common::utf8Path(path), std::ios::binary);
    if (!*file) return {.error = "Unable to open the recording " + path};
    // The reader keeps a reference to the stream, which lives on the heap so that moving the
    // RecordingFile does not move it. The file member is declared first and is therefore destroyed
    // last.
    auto reader = std::make_unique<RecordingReader>(*file, consoles);
    return common::success(RecordingFile{std::move(file), std::move(reader)});
}

}  // namespace ostrel::record
