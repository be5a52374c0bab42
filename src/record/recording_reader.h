#pragma once

#include <cstdint>
#include <istream>
#include <memory>
#include <optional>
#include <span>
#include <string>

#include "common/result.h"
#include "recording_format.h"

namespace ostrel::record {

// What the header lines said.
struct RecordingHeader {
    int version = 0;
    std::string started;  // the wall-clock start time as written
    std::string console;  // empty in a recording that holds no packet
    std::size_t packet_length = 0;
};

// Reads a recording line by line, so memory stays flat however long it is.
// Never throws and never trusts the input: every problem becomes an error
// text naming the line ("line 7: ..."). A last line that ends without a line
// end and does not parse is what a crash leaves behind; it is dropped with a
// warning instead of failing the whole recording.
class RecordingReader final {
public:
    enum class Next { Packet, End, Error };

    // The header's console is looked up in `consoles`.
    explicit RecordingReader(std::istream& in,
                             std::span<const common::ConsoleInfo> consoles = common::consoles())
        : in_(in), consoles_(consoles) {}

    // Reads the header lines. Fails for a missing or other version, an
    // unknown console, or a packet before the console line.
    common::Result<> readHeader();
    const RecordingHeader& header() const { return header_; }

    // The next packet line. Times never go backwards and every packet has the
    // console's length; a line that breaks a rule is an Error, and so is
    // every later call.
    Next next(RecordedPacket& packet);

    // Why next() answered Error; empty while the packets are sound. A reader
    // goes through thousands of packets and stops at the first bad one, so the
    // message is kept here rather than carried by every packet's answer.
    const std::string& error() const { return error_; }
    const std::string& warning() const { return warning_; }

private:
    enum class Line { Read, End, TooLong };
    Line readLine();
    // `message` prefixed with the number of the line just read.
    std::string atLine(const std::string& message) const;
    common::Result<> readHeaderLine();
    common::Result<> readHeaderLines();
    common::Result<> checkHeader() const;
    common::Result<> parsePacketLine(RecordedPacket& packet);

    std::istream& in_;
    const std::span<const common::ConsoleInfo> consoles_;
    RecordingHeader header_;
    std::string line_;
    bool line_pending_ = false;  // line_ holds the first packet line, read with the header
    bool line_ended_ = true;     // line_ was closed by a line end, not by the end of input
    std::size_t line_number_ = 0;
    std::int64_t last_time_us_ = 0;
    std::string error_;
    std::string warning_;
};

// A whole recording read through once: its header, how many packets and the
// time of the last. Used to check a file before anything is made from it.
struct RecordingSummary {
    RecordingHeader header;
    std::size_t packets = 0;
    std::int64_t last_time_us = 0;
    std::string error;    // empty when the whole file is sound
    std::string warning;  // a dropped unfinished last line
};
RecordingSummary summariseRecording(std::istream& in);

// An open recording file with its reader, which reads `file`.
struct RecordingFile {
    std::unique_ptr<std::istream> file;
    std::unique_ptr<RecordingReader> reader;
};
// The error names the file when it cannot be opened.
common::Result<RecordingFile> openRecording(
    const std::string& path, std::span<const common::ConsoleInfo> consoles = common::consoles());

}  // namespace ostrel::record
