/*
 * Exercises the text format of recordings in both directions: lines made by appendPacketLine, and
 * hand-written text given to RecordingReader. A reader takes the header first, then hands out
 * packets one by one until it reports something other than a packet, after which its error and
 * warning tell why it ended. readAll wraps that order for most tests, while summariseRecording and
 * openRecording are called directly.
 */
#include <gtest/gtest.h>

#include <sstream>

#include "record/recording_reader.h"

using namespace ostrel::record;

namespace {

const std::string HEADER = "# Ostrel input recording\n# version: 1\n# started: x\n# console: nes\n";

struct Read {
    RecordingSummary summary;
    std::vector<RecordedPacket> packets;
};

// A header failure returns at once with no packets. Later failures keep the packets read before
// them, since error and warning are fetched after the loop has ended.
Read readAll(const std::string& text) {
    std::istringstream in(text);
    RecordingReader reader(in);
    Read result;
    const ostrel::common::Result<> header = reader.readHeader();
    if (!header.ok()) {
        result.summary.error = header.error;
        return result;
    }
    RecordedPacket packet;
    while (reader.next(packet) == RecordingReader::Next::Packet) result.packets.push_back(packet);
    result.summary.header = reader.header();
    result.summary.error = reader.error();
    result.summary.warning = reader.warning();
    return result;
}

}  // namespace

TEST(RecordingFormat, PacketLinesRoundTripThroughTheReader) {
    std::string text = HEADER;
    // The explicit length of 8 is needed because the zero bytes would otherwise end the string
    // after its first character. A zero byte is written as 0 and the character 1 (\x31) as 1,
    // which gives 10000001.
    appendPacketLine(text, 0, std::string("1\0\0\0\0\0\0\x31", 8));
    appendPacketLine(text, 1234567, "00000001");
    // Two packets may share a time; only going backwards is an error.
    appendPacketLine(text, 1234567, "11111111");
    EXPECT_NE(text.find("\n0.000 10000001\n1234.567 00000001\n"), std::string::npos) << text;

    const Read read = readAll(text);
    ASSERT_EQ(read.summary.error, "");
    EXPECT_EQ(read.summary.header.console, "nes");
    EXPECT_EQ(read.summary.header.started, "x");
    ASSERT_EQ(read.packets.size(), 3u);
    EXPECT_EQ(read.packets[0].bits, "10000001");
    EXPECT_EQ(read.packets[1].time_us, 1234567);
    EXPECT_EQ(read.packets[2].bits, "11111111");
}

TEST(RecordingFormat, ConsoleFollowsThePacketLength) {
    EXPECT_EQ(consoleForPacketLength(8), "nes");
    EXPECT_EQ(consoleForPacketLength(16), "snes");
    EXPECT_EQ(consoleForPacketLength(32), "n64");
    EXPECT_EQ(consoleForPacketLength(64), "gamecube");
    // A length that belongs to no console gives an empty optional.
    EXPECT_FALSE(consoleForPacketLength(12));
    // Times are microseconds written as milliseconds with three decimals, so 5 becomes 0.005 and
    // no precision is lost.
    EXPECT_EQ(timeText(5), "0.005");
    EXPECT_EQ(timeText(60000000), "60000.000");
}

TEST(RecordingReader, RejectsBadFilesNamingTheLine) {
    struct Case {
        std::string text;
        std::string error;
    };
    // Each expected text is just the start of the message, compared by prefix below. The time of
    // 99999999999999999 ms is 17 digits long and would need about 10^20 microseconds, more than 64
    // bits can hold, so it must be refused and not wrap around. The 5000 digit line checks the
    // length limit.
    const Case cases[] = {
        {"", "not an Ostrel recording: no \"# version:\" line"},
        {"PK\x03\x04 binary junk\n", "not an Ostrel recording"},
        {"# version: 2\n# console: nes\n", "line 1: recording version 2 is not supported"},
        {"# version: one\n", "line 1: the version is not a number"},
        {"# version: 1\n# console: atari\n", "line 2: unknown console: atari"},
        {"# version: 1\n0.000 00000000\n", "line 2: a packet before the \"# console:\" line"},
        {HEADER + "0.000 0000000\n", "line 5: a packet of 7 bits in a nes recording"},
        {HEADER + "0.000 00000002\n", "line 5: the packet holds characters other than 0 and 1"},
        {HEADER + "1.5 00000000\n", "line 5: the time is not milliseconds with three decimals"},
        {HEADER + "-1.000 00000000\n", "line 5: the time is not milliseconds"},
        {HEADER + "99999999999999999.000 00000000\n", "line 5: the time is not milliseconds"},
        {HEADER + "000000000\n", "line 5: expected \"<milliseconds> <bits>\""},
        {HEADER + "2.000 00000000\n1.000 00000000\n", "line 6: the time goes back to 1.000"},
        {HEADER + "2.000 00000000\n# console: snes\n", "line 6: a header line after the first"},
        {HEADER + std::string(5000, '1') + "\n", "line 5: longer than 1024 characters"},
    };
    for (const Case& c : cases) {
        const Read read = readAll(c.text);
        EXPECT_EQ(read.summary.error.rfind(c.error, 0), 0u)
            << "input: " << c.text.substr(0, 80) << "\nerror: " << read.summary.error;
    }
}

TEST(RecordingReader, DropsAnUnfinishedLastLineWithAWarning) {
    // The last line has four of its eight bits and no line end, as when recording was cut off. It
    // costs a warning and that one packet, not the whole file.
    const Read cut = readAll(HEADER + "1.000 00000001\n2.000 0000");
    EXPECT_EQ(cut.summary.error, "");
    EXPECT_EQ(cut.packets.size(), 1u);
    EXPECT_NE(cut.summary.warning.find("line 6"), std::string::npos) << cut.summary.warning;

    // A finished last line without its line end is a whole packet.
    const Read whole = readAll(HEADER + "1.000 00000001\r\n\n2.000 00000011");
    EXPECT_EQ(whole.summary.error, "");
    EXPECT_EQ(whole.summary.warning, "");
    EXPECT_EQ(whole.packets.size(), 2u);
}

TEST(RecordingReader, AnEmptyRecordingHasNoConsoleAndNoPackets) {
    // Without a console line the header is still accepted, as long as no packet follows.
    std::istringstream in("# Ostrel input recording\n# version: 1\n# started: x\n");
    const RecordingSummary summary = summariseRecording(in);
    EXPECT_EQ(summary.error, "");
    EXPECT_EQ(summary.packets, 0u);
    EXPECT_EQ(summary.header.console, "");
}

TEST(RecordingReader, OpeningNamesAMissingFile) {
    const auto missing = openRecording("/nonexistent/ostrel.rec");
    EXPECT_FALSE(missing.value.reader);
    EXPECT_NE(missing.error.find("/nonexistent/ostrel.rec"), std::string::npos);
    // A directory exists but is no recording, so opening it must give no reader either.
    EXPECT_FALSE(openRecording("/dev").value.reader);
}
