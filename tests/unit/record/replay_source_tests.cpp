/*
 * Writes short recordings to a temporary folder and plays them through a ReplaySource with made-up
 * times, so nothing waits on a real clock. The first read fixes the moment the recording starts.
 * Later reads return the packets due by then, and wakeAt gives the time of the next one, or
 * nothing once a single pass is over. The callbacks are set after open and before the first read.
 */
#include <gtest/gtest.h>

#include "record/replay/replay_source.h"
#include "render_fixture.h"
#include "support/temp_dir.h"

using namespace ostrel;
using namespace ostrel::record;
using fixtures::recordingText;

namespace {

std::string allBytes(const link::SourceRead& read) {
    std::string bytes;
    for (const link::Chunk& chunk : read.chunks) bytes += chunk.bytes;
    return bytes;
}

// A packet as the adapter sends it: a set bit is the character 1, a clear bit is a zero byte, and
// a newline closes the eight.
const std::string PRESS = std::string("1") + std::string(7, '\0') + "\n";
const std::string REST = std::string(8, '\0') + "\n";

}  // namespace

TEST(ReplaySource, SendsEachPacketAsTheAdapterDidAtItsOwnTime) {
    ostrel::testing::TempDir dir;
    const std::string path =
        dir.write("run.txt", recordingText({{0.0, "10000000"}, {50.0, "00000000"}}));
    auto opened = ReplaySource::open(path, ReplaySource::Repeat::Once);
    ASSERT_TRUE(opened.ok()) << opened.error;
    const auto& source = opened.value;
    std::string ended = "not yet";
    source->on_end = [&ended](const std::string& problem) { ended = problem; };

    const link::Micros start = 1'000'000;
    const link::SourceRead first = source->read(start);
    EXPECT_EQ(allBytes(first), "\n" + PRESS);
    EXPECT_EQ(first.chunks.back().arrival_us, start);
    EXPECT_EQ(source->wakeAt(), start + 50'000);
    EXPECT_TRUE(source->read(start + 49'999).chunks.empty());
    // This read comes 10,000 microseconds late, yet the packet keeps its own time.
    const link::SourceRead second = source->read(start + 60'000);
    EXPECT_EQ(allBytes(second), REST);
    EXPECT_EQ(second.chunks.at(0).arrival_us, start + 50'000) << "stamped at its recorded time";
    // An empty problem text means a normal end; it has replaced "not yet".
    EXPECT_EQ(ended, "");
    EXPECT_FALSE(source->wakeAt());
    EXPECT_TRUE(source->read(start + 5'000'000).chunks.empty());
}

TEST(ReplaySource, ALoopStartsAgainAfterTheLastPacketAndSaysSo) {
    ostrel::testing::TempDir dir;
    const std::string path =
        dir.write("run.txt", recordingText({{0.0, "10000000"}, {100.0, "00000000"}}));
    auto opened = ReplaySource::open(path, ReplaySource::Repeat::Loop);
    ASSERT_TRUE(opened.ok()) << opened.error;
    const auto& source = opened.value;
    int restarts = 0;
    source->on_restart = [&restarts] { ++restarts; };
    source->read(0);
    source->read(100'000);
    EXPECT_EQ(restarts, 1);
    // The next pass starts a frame after the last packet, not on top of it.
    const auto next = source->wakeAt();
    ASSERT_TRUE(next);
    EXPECT_GT(*next, 100'000);
    // Unlike the very first read of a replay, a new pass does not begin with an extra newline.
    EXPECT_EQ(allBytes(source->read(*next)), PRESS);
}

TEST(ReplaySource, RefusesARecordingItCannotPlay) {
    ostrel::testing::TempDir dir;
    const std::string path = dir.write("bad.txt", "# version: 3\n");
    const auto refused = ReplaySource::open(path, ReplaySource::Repeat::Once);
    EXPECT_FALSE(refused.value);
    EXPECT_NE(refused.error.find("line 1: recording version 3"), std::string::npos)
        << refused.error;
}
