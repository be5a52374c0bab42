/*
 * Drives a recording session the way the menu does, with toggle, observe and menuText, and checks
 * the files and the messages that come out. Packets passed to observe count only between the
 * toggle that starts and the one that stops. Messages are captured in RecordedOutput, and finished
 * files are read back through summariseRecording. The dated names and the clock text are also
 * tested by themselves.
 */
#include <gtest/gtest.h>

#include <sstream>

#include "common/console.h"
#include "record/recording_reader.h"
#include "record/recording_session.h"
#include "support/recorded_output.h"
#include "support/temp_dir.h"

using namespace ostrel::record;
using ostrel::testing::readFile;
using ostrel::testing::TempDir;

namespace {

// Steady clock time in microseconds, the form in which observe takes a packet's time.
std::int64_t nowUs() {
    return std::chrono::duration_cast<std::chrono::microseconds>(
               std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

}  // namespace

TEST(RecordingSession, TheMenuStartsADatedRecordingInItsFolderAndStopsIt) {
    TempDir dir;
    ostrel::testing::RecordedOutput printed;
    const std::vector<std::string>& lines = printed.lines();
    // The test does not create this folder, so starting a recording has to.
    RecordingSession session(dir.file("recordings"), printed.output());
    const auto now = std::chrono::steady_clock::now();
    EXPECT_EQ(session.menuText(now), "Start recording");
    session.observe("00000000", nowUs());  // not recording: nothing happens

    session.toggle();
    ASSERT_TRUE(session.recording());
    // The entry shows how long the recording runs.
    const auto started = std::chrono::steady_clock::now();
    // The added 42 seconds simulate a running time without waiting. The recording began slightly
    // before `started`, but the text shows whole seconds, so that small gap does not matter.
    EXPECT_EQ(session.menuText(started + std::chrono::seconds(42)), "Stop recording (0:42)");
    ASSERT_EQ(lines.size(), 1u);
    // The name holds the date, so the path is taken from the printed message, not predicted.
    const std::string path = lines[0].substr(std::string("Recording to ").size());
    EXPECT_EQ(path.rfind(dir.file("recordings/recording-"), 0), 0u) << path;
    session.observe("10000000", nowUs());
    session.observe("01000000", nowUs());
    session.toggle();

    EXPECT_FALSE(session.recording());
    ASSERT_EQ(lines.size(), 2u);
    // The packet observed before the first toggle is not among these two.
    EXPECT_EQ(lines[1], "Recording stopped: 2 packets in " + path);
    std::istringstream in(readFile(path));
    const RecordingSummary summary = summariseRecording(in);
    EXPECT_EQ(summary.error, "");
    EXPECT_EQ(summary.packets, 2u);
}

TEST(RecordingSession, ClockTextShowsMinutesAndSecondsAndHoursFromAnHourOn) {
    using std::chrono::seconds;
    EXPECT_EQ(clockText(seconds(0)), "0:00");
    EXPECT_EQ(clockText(seconds(42)), "0:42");
    EXPECT_EQ(clockText(seconds(61)), "1:01");
    EXPECT_EQ(clockText(seconds(3599)), "59:59");
    EXPECT_EQ(clockText(seconds(3600)), "1:00:00");
    // 36061 seconds are 10 hours, 1 minute and 1 second; minutes get a leading zero once hours are
    // shown.
    EXPECT_EQ(clockText(seconds(36061)), "10:01:01");
}

TEST(RecordingSession, DatedNamesNeverReplaceAnExistingRecording) {
    TempDir dir;
    ostrel::testing::RecordedOutput printed;
    RecordingSession session(dir.path().string(), printed.output());
    const auto now = std::chrono::system_clock::now();
    // Both calls get the same time, so the date part is equal and just the existing file can make
    // the second name differ.
    const std::string first = session.datedPath(now);
    dir.write(std::filesystem::path(first).filename().string(), "kept");
    const std::string second = session.datedPath(now);
    EXPECT_NE(first, second);
    EXPECT_TRUE(second.ends_with("-2.txt")) << second;
}

TEST(RecordingSession, AFileThatCannotBeCreatedIsReportedAndNothingRecords) {
    ostrel::testing::RecordedOutput printed;
    RecordingSession session("/nonexistent", printed.output());
    EXPECT_FALSE(session.startTo("/nonexistent/dir/run.txt"));
    const std::string out = printed.text();
    EXPECT_NE(out.find("Error - Unable to create the recording /nonexistent/dir/run.txt"),
              std::string::npos)
        << out;
    EXPECT_FALSE(session.recording());
}
