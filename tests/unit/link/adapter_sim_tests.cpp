/*
 * Checks the adapter simulator piece by piece, without a terminal device or a real clock. Time is
 * passed in as an argument, so the pacer and stream tests step through it themselves and get exact
 * results. The streams are asked repeatedly with rising times and hand out what has fallen due
 * since the last call. The parsers for play files and options return a value together with an
 * error text, which is empty on success. The link tests do touch the file system, inside a
 * temporary folder.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>

#include "adapter_stream.h"
#include "device_link.h"
#include "line_pacer.h"
#include "menu_screens.h"
#include "options.h"
#include "play_file.h"
#include "support/temp_dir.h"

namespace ostrel::adapter_sim {
namespace {

namespace fs = std::filesystem;
using std::chrono::microseconds;
using std::chrono::milliseconds;

TEST(LinePacer, LetsBytesOutAtLineSpeed) {
    LinePacer pacer;
    const Clock::time_point start{};
    pacer.enqueue(std::string(65, 'x'), start);
    // No time has passed yet, so not even the first byte is through the line.
    EXPECT_EQ(pacer.take(start), "");
    EXPECT_EQ(pacer.take(start + microseconds(1000)).size(), 11u);  // 1 ms / 86.8 us
    EXPECT_EQ(pacer.take(start + microseconds(1000)).size(), 0u);
    // By 5 ms the line has carried 5000 / 86.8 = 57 whole bytes, and 11 of them were taken before.
    // All 65 need about 5.6 ms, so the remaining 8 are ready long before the next call.
    EXPECT_EQ(pacer.take(start + microseconds(5000)).size(), 57u - 11u);
    EXPECT_EQ(pacer.take(start + milliseconds(100)).size(), 65u - 57u);
    EXPECT_EQ(pacer.queued(), 0u);

    // An idle line starts on new bytes at once, not where it left off.
    pacer.enqueue("ab", start + milliseconds(200));
    // One byte time of 86.8 us fits into 100 us and two do not. Had the idle time counted as
    // credit, both bytes would come out together.
    EXPECT_EQ(pacer.take(start + milliseconds(200) + microseconds(100)), "a");
}

TEST(LinePacer, DropsWhatOverflowsOneSecondOfLine) {
    LinePacer pacer;
    const Clock::time_point start{};
    pacer.enqueue(std::string(MAX_QUEUED_BYTES + 100, 'x'), start);
    EXPECT_EQ(pacer.queued(), MAX_QUEUED_BYTES);
    // Five seconds is far more than a full queue needs, so this shows that the 100 excess bytes
    // are gone and not merely delayed.
    EXPECT_EQ(pacer.take(start + std::chrono::seconds(5)).size(), MAX_QUEUED_BYTES);
}

// Returns only lines closed by a line feed; an unfinished tail is left out.
std::vector<std::string> linesOf(const std::string& stream) {
    std::vector<std::string> lines;
    std::size_t start = 0;
    for (std::size_t lf; (lf = stream.find('\n', start)) != std::string::npos; start = lf + 1) {
        lines.push_back(stream.substr(start, lf - start));
    }
    return lines;
}

// Everything the stream hands out when asked every millisecond for `seconds`.
std::string run(AdapterStream& stream, double seconds) {
    std::string out;
    // Starts at time 0 on every call, so a test that carries on with the same stream needs its own
    // loop.
    for (int ms = 0; ms <= seconds * 1000; ++ms) out += stream.due(ms / 1000.0);
    return out;
}

TEST(AdapterStream, DemoSendsOnePacketPerPoll) {
    for (const Console console : {Console::nes, Console::snes, Console::n64, Console::gamecube}) {
        AdapterStream stream({.mode = StreamPlan::Mode::demo, .console = console});
        const auto lines = linesOf(run(stream, 0.999));
        // Polls fall at 0, 1/60 and so on up to 59/60, about 0.983 s. The next one is due at 1.0,
        // just after the run ends.
        EXPECT_EQ(lines.size(), 60u);
        for (const std::string& line : lines) {
            EXPECT_EQ(line.size(), common::consoleInfo(console).packet_length);
            // A packet holds the character 1 and the zero byte, not the digit 0. The explicit
            // length keeps that zero byte in the set, since a plain literal would end there.
            EXPECT_EQ(line.find_first_not_of(std::string("1\0", 2)), std::string::npos);
        }
    }
}

TEST(AdapterStream, MenuSendsAScreenWhenTheCursorMoves) {
    AdapterStream stream({.mode = StreamPlan::Mode::menu, .menu_items = 3});
    const std::string out = run(stream, 1.6);
    // About 1600 calls yield only four screens, and after the last of the three items the cursor
    // wraps to the first.
    EXPECT_EQ(out, menuScreen(0, 3) + menuScreen(1, 3) + menuScreen(2, 3) + menuScreen(0, 3));
    EXPECT_TRUE(menuScreen(1, 3).starts_with("\x1b[2J\x1b[H"));
    EXPECT_NE(menuScreen(1, 3).find("\r\n> Polling rate\r\n"), std::string::npos);
}

TEST(AdapterStream, MenuCycleAlternatesPacketsAndScreens) {
    AdapterStream stream(
        {.mode = StreamPlan::Mode::menu_cycle, .console = Console::nes, .menu_cycle_seconds = 0.5});
    const std::string packets = run(stream, 0.49);
    EXPECT_EQ(packets.find('\x1b'), std::string::npos);
    std::string menu;
    for (int ms = 500; ms < 1000; ++ms) menu += stream.due(ms / 1000.0);
    // The menu half sends one screen with the cursor on item 1, and no packet gets in between.
    EXPECT_EQ(menu, menuScreen(1, DEFAULT_MENU_ITEMS));
    std::string back;
    for (int ms = 1000; ms < 1100; ++ms) back += stream.due(ms / 1000.0);
    EXPECT_EQ(back.find('\x1b'), std::string::npos);
    // A tenth of a second holds about six polls, so five leaves room for where the phase begins.
    EXPECT_GE(linesOf(back).size(), 5u);
}

TEST(PlayFile, ReadsPacketsWaitsAndComments) {
    const auto script = parsePlayText("# start\r\n\n  101 \r\nwait 250\n0\nwait\t0");
    ASSERT_EQ(script.error, "");
    ASSERT_EQ(script.value.size(), 4u);
    // The literal is split because a 1 right after \0 would be read as part of the octal escape.
    // The length of 3 keeps the zero byte.
    EXPECT_EQ(script.value[0].bits, std::string("1\0"
                                                "1",
                                                3));
    EXPECT_EQ(script.value[1].kind, PlayStep::Kind::wait);
    EXPECT_EQ(script.value[1].wait_ms, 250);
    // The digit 0 in the script becomes a zero byte, and the last step is read even without a
    // closing line feed.
    EXPECT_EQ(script.value[2].bits, std::string(1, '\0'));
    EXPECT_EQ(script.value[3].wait_ms, 0);
}

TEST(PlayFile, NamesTheFirstLineItCannotRead) {
    const std::pair<const char*, const char*> cases[] = {
        {"10\n012\n", "line 2: "}, {"wait", "line 1: "},      {"wait -1", "line 1: "},
        {"wait 5ms", "line 1: "},  {"waiting 5", "line 1: "}, {"1\n\n# x\nwait 1 2", "line 4: "},
    };
    for (const auto& [text, error] : cases) {
        const auto script = parsePlayText(text);
        EXPECT_TRUE(script.error.starts_with(error)) << text << " -> " << script.error;
        // One bad line voids the whole script, even when the lines before it were good.
        EXPECT_TRUE(script.value.empty());
    }
}

TEST(PlayFile, StreamKeepsTheScriptsTiming) {
    const auto script = parsePlayText("1\n0\nwait 100\n11\n");
    AdapterStream stream({.mode = StreamPlan::Mode::play, .script = script.value});
    EXPECT_EQ(stream.due(0), "1\n");
    EXPECT_EQ(stream.due(0.016), "");
    // Packets are 1/60 s apart, so the second is due at 16.7 ms: not yet at 0.016, but at 0.017.
    EXPECT_EQ(stream.due(0.017), std::string("\0\n", 2));
    // The 100 ms wait cannot start before the second packet at about 0.017, so at 0.1 it is still
    // running.
    EXPECT_EQ(stream.due(0.1), "");
    EXPECT_EQ(stream.due(0.134), "11\n");
    EXPECT_TRUE(stream.finished());
    EXPECT_EQ(stream.due(5), "");
}

TEST(Options, ReadsTheCommandLine) {
    const auto parsed =
        parseOptions({"--link", "/tmp/a", "--console", "n64", "--menu-cycle", "2.5",
                      "--unplug-every", "3", "--unplug-for", "0.5", "--duration", "10"});
    ASSERT_EQ(parsed.error, "");
    EXPECT_EQ(parsed.value.link_path, "/tmp/a");
    EXPECT_EQ(parsed.value.plan.console, Console::n64);
    // No option names the mode: giving a menu cycle time is what selects it.
    EXPECT_EQ(parsed.value.plan.mode, StreamPlan::Mode::menu_cycle);
    EXPECT_EQ(parsed.value.plan.menu_cycle_seconds, 2.5);
    EXPECT_EQ(parsed.value.unplug_every, 3.0);
    EXPECT_EQ(parsed.value.unplug_for, 0.5);
    EXPECT_EQ(parsed.value.duration, 10.0);
}

TEST(Options, RefusesWhatItCannotUse) {
    // Each case breaks one rule: the link is required, console names are case sensitive, durations
    // must be above 0, numbers must be whole where a count is meant, and an option needs its
    // value.
    const std::vector<std::vector<std::string>> cases = {
        {},
        {"--console", "gamecube"},
        {"--link", "/tmp/a", "--console", "GameCube"},
        {"--link", "/tmp/a", "--duration", "0"},
        {"--link", "/tmp/a", "--duration", "-1"},
        {"--link", "/tmp/a", "--unplug-every", "x"},
        {"--link", "/tmp/a", "--menu-items", "2.5"},
        {"--link", "/tmp/a", "--rate"},
        {"--link", "/tmp/a", "--frobnicate"},
    };
    for (const auto& args : cases) {
        EXPECT_NE(parseOptions(args).error, "") << ::testing::PrintToString(args);
    }
    // Help is accepted without the link that is otherwise required.
    EXPECT_TRUE(parseOptions({"--help"}).value.help);
}

class DeviceLink : public ::testing::Test {
protected:
    // Must stay above path, whose initializer uses it.
    ostrel::testing::TempDir dir;
    std::string path = dir.file("adapter");
};

TEST_F(DeviceLink, ReplacesAnOldLinkAndRemovesOnlyItsOwn) {
    const auto old_link = placeLink(path, "/dev/pts/old");
    ASSERT_TRUE(old_link.ok()) << old_link.error;
    const auto new_link = placeLink(path, "/dev/pts/new");
    ASSERT_TRUE(new_link.ok()) << new_link.error;
    EXPECT_EQ(fs::read_symlink(path), "/dev/pts/new");
    // The link now points to the new target, so removing it on behalf of the old one must leave it
    // alone.
    removeLink(path, "/dev/pts/old");
    EXPECT_TRUE(fs::is_symlink(path));
    removeLink(path, "/dev/pts/new");
    // Looks at the link itself. Following it would report nothing there even for a link left
    // behind, because its target does not exist.
    EXPECT_FALSE(fs::exists(fs::symlink_status(path)));
    // Replacing a link must leave no helper entry in the folder either.
    EXPECT_EQ(std::distance(fs::directory_iterator(dir.path()), fs::directory_iterator()), 0);
}

TEST_F(DeviceLink, NeverOverwritesARegularFile) {
    // The temporary stream closes at the end of this statement, so the text is on disk before the
    // link is tried.
    std::ofstream(path) << "keep me";
    const auto placed = placeLink(path, "/dev/pts/0");
    EXPECT_FALSE(placed.ok());
    EXPECT_NE(placed.error.find("not a symbolic link"), std::string::npos);
    removeLink(path, "/dev/pts/0");
    std::ifstream file(path);
    std::string text;
    std::getline(file, text);
    EXPECT_EQ(text, "keep me");
}

}  // namespace
}  // namespace ostrel::adapter_sim
