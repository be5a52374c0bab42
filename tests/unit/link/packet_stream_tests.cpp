/*
 * Checks three pieces that need no port: takeChunk, which cuts a byte stream into packets,
 * ChunkDelay, which holds chunks back, and ConnectionNotices, which turns connection events into
 * lines of text. Time is passed in as microsecond numbers, so the edges can be tested exactly
 * without waiting. A packet is the text between two line feeds; the StreamState keeps the
 * unfinished rest for the next chunk, while packets and byte counts add up in the LinkRead.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "link/chunk_delay.h"
#include "link/connection_notices.h"
#include "link/packet_stream.h"

namespace ostrel::link {
namespace {

using namespace std::string_literals;

std::vector<std::string> bitsOf(const LinkRead& read) {
    std::vector<std::string> bits;
    for (const ControllerPacket& packet : read.packets) bits.push_back(packet.bits);
    return bits;
}

TEST(PacketStream, PacketsCarryTheArrivalOfTheChunkThatCompletedThem) {
    StreamState stream;
    LinkRead read;
    // The first chunk has no closing line feed, so its packet is completed by the second one and
    // gets 250, not 100. The last line feed stays in the buffer because it also opens the next
    // packet.
    takeChunk(stream, {"\n1\0"s, 100}, {}, read);
    takeChunk(stream, {"\n\0\0\n1"s, 250}, {}, read);
    ASSERT_EQ(read.packets.size(), 2u);
    EXPECT_EQ(read.packets[0].bits, "1\0"s);
    EXPECT_EQ(read.packets[0].arrival_us, 250);
    EXPECT_EQ(read.packets[1].bits, "\0\0"s);
    EXPECT_EQ(read.bytes, 8u);
    EXPECT_EQ(stream.data_buffer, "\n1");
}

TEST(PacketStream, AChunkAfterAReopenStartsAFreshStream) {
    StreamState stream;
    LinkRead read;
    takeChunk(stream, {"\n11\nhalf a pac"s, 0}, {}, read);
    // The true marks the first chunk after a reopen. In the new stream "ket" has no line feed
    // before it and is no packet, while the 1 stands between two.
    takeChunk(stream, {"ket\n1\n"s, 10, true}, {}, read);
    EXPECT_EQ(bitsOf(read), (std::vector<std::string>{"11", "1"}));
}

TEST(PacketStream, MenuLinesBetweenPacketsAreSkippedAndTheNewestLineDecides) {
    StreamState stream;
    LinkRead read;
    takeChunk(stream, {"\n1\nMenu\r\n11\n"s, 0}, {}, read);
    EXPECT_EQ(bitsOf(read), (std::vector<std::string>{"1", "11"}));
    EXPECT_FALSE(stream.show_menu);
    // The line feed kept from the previous call opens 111. The newest whole line is then the Exit
    // line, so the menu shows.
    takeChunk(stream, {"111\n> Exit\r\n"s, 0}, {}, read);
    EXPECT_TRUE(stream.show_menu);
    EXPECT_EQ(bitsOf(read), (std::vector<std::string>{"1", "11", "111"}));
}

TEST(ChunkDelay, HandsChunksOnInOrderOnceTheyAreOldEnough) {
    ChunkDelay delay(100'000);
    delay.push({"a", 1'000});
    delay.push({"b", 30'000});
    delay.push({"c", 30'000});
    // The chunk from 1'000 is due at 101'000 and not a microsecond earlier; b and c follow
    // together at 130'000.
    EXPECT_EQ(delay.nextDueUs(), 101'000);
    EXPECT_TRUE(delay.takeDue(100'999).empty());
    std::vector<Chunk> due = delay.takeDue(101'000);
    ASSERT_EQ(due.size(), 1u);
    EXPECT_EQ(due[0].bytes, "a");
    EXPECT_EQ(due[0].arrival_us, 1'000) << "the arrival time stays the real one";
    EXPECT_EQ(delay.nextDueUs(), 130'000);
    due = delay.takeDue(500'000);
    ASSERT_EQ(due.size(), 2u);
    EXPECT_EQ(due[0].bytes + due[1].bytes, "bc");
    EXPECT_EQ(delay.held(), 0u);
    EXPECT_EQ(delay.nextDueUs(), std::nullopt);
}

TEST(ChunkDelay, NoDelayPassesAtOnce) {
    ChunkDelay delay;
    delay.push({"a", 7});
    EXPECT_EQ(delay.takeDue(7).size(), 1u);
}

TEST(ConnectionNotices, SaysEachErrorOnceAChangeAtOnceAndARepeatEveryFiveSeconds) {
    using Kind = ConnectionEvent::Kind;
    ConnectionNotices notices("/dev/ttyUSB0");
    struct Step {
        ConnectionEvent event;
        std::optional<std::string> line;
    };
    const std::string missing = "Error - Unable to reopen /dev/ttyUSB0: No such file or directory";
    // The five seconds count from the last printed line: after 17'000 the repeat at 5'016'999 is
    // one microsecond short and the one at 5'017'000 is due. A different error text does not wait.
    const Step steps[] = {
        {{Kind::Reopened, "", 0}, std::nullopt},  // nothing was wrong
        {{Kind::Lost, "Input/output error", 1'000},
         "Error - Lost the adapter on /dev/ttyUSB0: Input/output error"},
        {{Kind::OpenFailed, "No such file or directory", 17'000}, missing},
        {{Kind::OpenFailed, "No such file or directory", 34'000}, std::nullopt},
        {{Kind::OpenFailed, "No such file or directory", 5'016'999}, std::nullopt},
        {{Kind::OpenFailed, "No such file or directory", 5'017'000}, missing},
        {{Kind::OpenFailed, "Permission denied", 5'100'000},
         "Error - Unable to reopen /dev/ttyUSB0: Permission denied"},
        {{Kind::OpenFailed, "Permission denied", 6'000'000}, std::nullopt},
        {{Kind::Reopened, "", 6'100'000}, "Reading /dev/ttyUSB0 again"},
        {{Kind::Lost, "Input/output error", 6'200'000},
         "Error - Lost the adapter on /dev/ttyUSB0: Input/output error"},
    };
    for (const Step& step : steps) {
        EXPECT_EQ(notices.lineFor(step.event), step.line) << step.event.at_us;
    }
}

}  // namespace
}  // namespace ostrel::link
