/*
 * Runs RecordingWriter against real files: start opens the file, addPacket hands over packets with
 * their times, and stop finishes the file and returns any error met while writing. The tests read
 * the result back with RecordingReader, watch the file grow during a recording, and provoke
 * failures at opening and at writing. Counts of written and skipped packets are checked after
 * stop.
 */
#include <gtest/gtest.h>

#include <sstream>
#include <thread>

#include "record/recording_reader.h"
#include "record/recording_writer.h"
#include "support/temp_dir.h"

using namespace ostrel::record;
using ostrel::testing::readFile;
using ostrel::testing::TempDir;
using Clock = std::chrono::steady_clock;

TEST(RecordingWriter, WritesEveryPacketWithItsTimeAndSkipsOtherConsoles) {
    TempDir dir;
    auto started = RecordingWriter::start(dir.file("session.txt"));
    ASSERT_TRUE(started.ok()) << started.error;
    const auto& writer = started.value;
    // All packet times are offsets from this one moment, so the gaps between them are exact
    // however slowly the test runs.
    const auto now = Clock::now();
    // This 8 bit packet settles the console as nes; the 16 bit packet below is then skipped
    // although its length is valid for another console.
    writer->addPacket(now, std::string("1\0\0\0\0\0\0\0", 8));
    writer->addPacket(now + std::chrono::microseconds(1500), "01");  // no console sends 2 bits
    writer->addPacket(now + std::chrono::milliseconds(3), std::string(16, '1'));  // not a NES
    writer->addPacket(now + std::chrono::milliseconds(4), "00000011");
    EXPECT_EQ(writer->stop().error, "");
    EXPECT_EQ(writer->packets(), 2u);
    EXPECT_EQ(writer->skipped(), 2u);

    std::istringstream in(readFile(dir.file("session.txt")));
    RecordingReader reader(in);
    const auto header = reader.readHeader();
    ASSERT_TRUE(header.ok()) << header.error;
    EXPECT_EQ(reader.header().console, "nes");
    EXPECT_FALSE(reader.header().started.empty());
    RecordedPacket first, second, none;
    ASSERT_EQ(reader.next(first), RecordingReader::Next::Packet);
    ASSERT_EQ(reader.next(second), RecordingReader::Next::Packet);
    EXPECT_EQ(reader.next(none), RecordingReader::Next::End);
    EXPECT_EQ(first.bits, "10000000");
    EXPECT_EQ(second.bits, "00000011");
    // The clock starts when the writer does, a moment before `now`.
    EXPECT_GE(second.time_us - first.time_us, 4000);
    EXPECT_LT(first.time_us, 1000000);
}

TEST(RecordingWriter, ReachesTheFileWithinASecondWhileStillRecording) {
    TempDir dir;
    auto started = RecordingWriter::start(dir.file("live.txt"));
    ASSERT_TRUE(started.ok()) << started.error;
    const auto& writer = started.value;
    // 64 bits make this a gamecube recording, so the header's console line can be written too.
    writer->addPacket(Clock::now(), std::string(64, '1'));
    const auto deadline = Clock::now() + std::chrono::seconds(1);
    std::string text;
    // Polls every 20 ms until both the console line and the packet are in the file, and gives up
    // after a second. Reading before stop is the point: it shows the data does not wait for the
    // end of the recording.
    while (Clock::now() < deadline) {
        text = readFile(dir.file("live.txt"));
        if (text.find("# console: gamecube\n") != std::string::npos &&
            text.find(std::string(64, '1') + "\n") != std::string::npos) {
            break;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    EXPECT_NE(text.find(std::string(64, '1') + "\n"), std::string::npos) << text;
    EXPECT_EQ(writer->stop().error, "");
}

TEST(RecordingWriter, ReportsAFileItCannotCreateOrWrite) {
    const auto refused = RecordingWriter::start("/nonexistent/dir/rec.txt");
    EXPECT_FALSE(refused.value);
    EXPECT_NE(refused.error.find("/nonexistent/dir/rec.txt"), std::string::npos);

    // On Linux /dev/full opens normally but fails each write as if the disk were full, so start
    // succeeds and the error comes out at stop.
    auto full = RecordingWriter::start("/dev/full");
    ASSERT_TRUE(full.ok()) << full.error;
    full.value->addPacket(Clock::now(), "00000000");
    const std::string stopped = full.value->stop().error;
    EXPECT_NE(stopped.find("Unable to write the recording /dev/full"), std::string::npos)
        << stopped;
}
