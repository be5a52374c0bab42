/*
 * Tests how controller packets become the input history and the stick trail. The first helpers
 * build a packet from button names and axis values and pass it to inputRowLabel, which turns it
 * into a label. InputRows is then fed labels with timestamps and must merge equal neighbours into
 * rows counted in game frames, and StickPath must keep one position per frame. Both hold state
 * between calls and depend on the order of the times they are given.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "common/game_console/game_console.h"
#include "skin/input_rows.h"

namespace ostrel::skin {
namespace {

using common::Console;

// A packet of `console` with `buttons` held and the axes at `axes` (every
// other axis at rest).
std::string packetOf(Console console, const std::vector<std::string>& buttons,
                     const std::map<std::string, int>& axes = {}) {
    const common::ConsoleInfo& info = common::consoleInfo(console);
    std::string packet(info.packet_length, '0');
    for (const common::ButtonBit& bit : info.buttons) {
        for (const std::string& name : buttons) {
            // A name the console does not have matches nothing and is ignored, so a misspelt
            // button in a case shows up only as a wrong label.
            if (bit.name == name) packet[bit.index] = '1';
        }
    }
    // Runs for every stick even when no axis is given, because rest is not always a zero byte: in
    // offset binary it is 128, and the untouched '0' characters would mean full tilt.
    const auto writeAxis = [&](const common::AnalogByte& byte) {
        const auto found = axes.find(std::string(byte.name));
        const int value = found == axes.end() ? 0 : found->second;
        // In offset binary 33 becomes 161. Otherwise the byte is two's complement, where -128 &
        // 0xff gives 128.
        const int raw =
            byte.coding == common::ByteCoding::offset_binary ? value + 128 : value & 0xff;
        for (int bit = 0; bit < 8; ++bit) {
            // The most significant bit goes first, so 161 is written as 10100001.
            packet[byte.first_bit + static_cast<std::size_t>(bit)] =
                (raw >> (7 - bit)) & 1 ? '1' : '0';
        }
    };
    for (const common::StickBytes& stick : info.sticks) {
        writeAxis(stick.x);
        writeAxis(stick.y);
    }
    return packet;
}

std::string labelOf(Console console, const std::vector<std::string>& buttons,
                    const std::map<std::string, int>& axes = {}, int deadzone = 0) {
    // Only the first entry varies between cases; the second stays at 0.
    const std::vector<int> deadzones{deadzone, 0};
    return inputRowLabel(common::consoleInfo(console), packetOf(console, buttons, axes), deadzones);
}

TEST(InputRowLabel, DirectionAndButtonsInTheTablesOrder) {
    struct Case {
        Console console;
        std::vector<std::string> buttons;
        std::map<std::string, int> axes;
        int deadzone;
        std::string label;
    };
    // A quarter of full tilt is 32 of 128 and has to be exceeded, so 32 gives no direction and 33
    // does. On the NES and SNES the arrow buttons give the direction, while on the consoles with a
    // stick they are listed as buttons such as D↑.
    const std::vector<Case> cases = {
        {Console::nes, {}, {}, 0, "·"},
        {Console::nes, {"b", "a"}, {}, 0, "A+B"},
        {Console::nes, {"up", "right"}, {}, 0, "↗"},
        {Console::nes, {"down", "left", "a"}, {}, 0, "↙+A"},
        {Console::snes, {"up", "down"}, {}, 0, "·"},  // opposite arrows cancel
        {Console::snes, {"down", "right", "start", "r", "y"}, {}, 0, "↘+Y+START+R"},
        // A stick inside a quarter of full tilt gives no direction, beyond it one.
        {Console::gamecube, {}, {{"lstick_x", 32}}, 0, "·"},
        {Console::gamecube, {}, {{"lstick_x", 33}}, 0, "→"},
        {Console::gamecube, {"a"}, {{"lstick_x", -128}, {"lstick_y", 127}}, 0, "↖+A"},
        {Console::gamecube, {}, {{"lstick_y", -90}}, 0, "↓"},
        // A deadzone larger than the quarter takes its place.
        {Console::gamecube, {}, {{"lstick_x", 40}}, 40, "·"},
        {Console::gamecube, {}, {{"lstick_x", 41}}, 40, "→"},
        // The C stick never gives the row its direction.
        {Console::gamecube, {}, {{"cstick_x", 127}}, 0, "·"},
        {Console::gamecube, {"up", "a"}, {}, 0, "A+D↑"},
        {Console::n64, {"z", "right", "cdown"}, {{"stick_x", 100}}, 0, "→+Z+D→+CDOWN"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(labelOf(c.console, c.buttons, c.axes, c.deadzone), c.label)
            << common::consoleInfo(c.console).name << " case " << c.label;
    }
}

// `count` packets in a row, all in the state `label`.
struct Hold {
    std::string label;
    int count;
};

// The rows (newest first) after runs of packets at a steady rate, each as
// "label frames".
std::vector<std::string> rowsAfter(const std::vector<Hold>& holds, double rate_hz, double fps) {
    InputRows rows;
    // Kept as a double and rounded only when passed on, because a packet at 60 Hz lasts 16666.67
    // microseconds and rounding the step itself would drift over long holds.
    double time_us = 1'000'000;
    for (const Hold& hold : holds) {
        for (int i = 0; i < hold.count; ++i) {
            rows.observe(hold.label, static_cast<Micros>(std::lround(time_us)));
            time_us += 1e6 / rate_hz;
        }
    }
    std::vector<std::string> shown;
    for (std::size_t i = 0; i < rows.rows().size(); ++i) {
        // Index 0 is the newest row, which has no successor to end it, so its count runs up to the
        // last packet observed.
        shown.push_back(rows.rows()[i].label + " " + std::to_string(rows.frames(i, fps)));
    }
    return shown;
}

TEST(InputRows, RowsAndFrameCountsOnTheGamesFrameGrid) {
    struct Case {
        const char* what;
        std::vector<Hold> holds;
        double rate_hz;
        double fps;
        std::vector<std::string> rows;
    };
    // Counts follow time and not packets: 30 packets at 1000 Hz last 30 ms, or 1.8 frames at 60
    // fps, and show as 2. The same 30 packets at 60 Hz last half a second, which is 25 frames on a
    // 50 fps grid. A press shorter than a frame still shows as 1.
    const std::vector<Case> cases = {
        {"a one-packet tap", {{"·", 3}, {"A", 1}, {"·", 2}}, 60, 60, {"· 2", "A 1", "· 3"}},
        {"a hold of 2 packets", {{"A", 2}, {"·", 1}}, 60, 60, {"· 1", "A 2"}},
        {"a hold of 5 packets", {{"A", 5}, {"·", 1}}, 60, 60, {"· 1", "A 5"}},
        {"a hold of 30 packets", {{"A", 30}, {"·", 1}}, 60, 60, {"· 1", "A 30"}},
        {"the newest row counts up", {{"·", 1}, {"A", 30}}, 60, 60, {"A 30", "· 1"}},
        {"a 2-packet hold at 1000 Hz", {{"A", 2}, {"·", 1}}, 1000, 60, {"· 1", "A 1"}},
        {"a 5-packet hold at 1000 Hz", {{"A", 5}, {"·", 1}}, 1000, 60, {"· 1", "A 1"}},
        {"a 30-packet hold at 1000 Hz", {{"A", 30}, {"·", 1}}, 1000, 60, {"· 1", "A 2"}},
        {"a press and release inside one frame",
         {{"·", 2}, {"A", 3}, {"·", 2}},
         1000,
         60,
         {"· 1", "A 1", "· 1"}},
        {"two buttons pressed a packet apart", {{"A", 1}, {"A+B", 4}}, 60, 60, {"A+B 4", "A 1"}},
        {"a 59.94 grid", {{"A", 30}, {"·", 1}}, 60, 59.94, {"· 1", "A 30"}},
        {"a 50 grid", {{"A", 30}, {"·", 1}}, 60, 50, {"· 1", "A 25"}},
        {"a 50 grid at 1000 Hz", {{"A", 100}, {"·", 1}}, 1000, 50, {"· 1", "A 5"}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(rowsAfter(c.holds, c.rate_hz, c.fps), c.rows) << c.what;
    }
}

TEST(InputRows, KeepsTheNewestRowsAndStartsAfreshWhenTimeGoesBack) {
    InputRows rows;
    for (int i = 0; i < MAX_HISTORY_ROWS + 5; ++i) {
        // The labels alternate because a repeated label would extend the current row instead of
        // starting a new one.
        rows.observe(i % 2 ? "A" : "·", Micros{i} * 16667);
    }
    ASSERT_EQ(rows.rows().size(), static_cast<std::size_t>(MAX_HISTORY_ROWS));
    // The last packet has index MAX_HISTORY_ROWS + 4, so finding its time in front shows that the
    // oldest rows were the ones dropped.
    EXPECT_EQ(rows.rows().front().start_us, Micros{MAX_HISTORY_ROWS + 4} * 16667);

    // Time 0 lies before the packets already seen. The old rows cannot be measured against it, so
    // they are cleared and the new row starts at one frame.
    EXPECT_TRUE(rows.observe("B", 0));
    ASSERT_EQ(rows.rows().size(), 1u);
    EXPECT_EQ(rows.frames(0, 60), 1);
}

TEST(StickPath, OneSampleAFrameTheNewestLastAndGapsHoldTheirPosition) {
    // Room for four samples, so the fifth frame already pushes one out.
    StickPath path(4);
    // Slightly too long rather than too short, so that a multiple of it falls just inside its
    // frame and not at the end of the one before.
    const Micros frame_us = 16667;  // a little over 1/TRAIL_FPS s
    EXPECT_TRUE(path.observe({10, 0}, 0));
    EXPECT_TRUE(path.observe({20, 0}, frame_us / 2));  // the same frame: replaces
    // The return value says whether the line changed; the same position within the same frame
    // changes nothing.
    EXPECT_FALSE(path.observe({20, 0}, frame_us / 2 + 1));
    EXPECT_TRUE(path.observe({30, 5}, 3 * frame_us));  // frames 1 and 2 keep 20
    const std::vector<StickSample> expected{{20, 0}, {20, 0}, {20, 0}, {30, 5}};
    EXPECT_EQ(std::vector<StickSample>(path.samples().begin(), path.samples().end()), expected);

    EXPECT_TRUE(path.observe({40, 0}, 4 * frame_us));  // the oldest falls off
    EXPECT_EQ(path.samples().size(), 4u);
    EXPECT_EQ(path.samples().back(), (StickSample{40, 0}));

    // Held still, the line changes until every sample is that position.
    for (int frame = 5; frame < 8; ++frame) EXPECT_TRUE(path.observe({40, 0}, frame * frame_us));
    // After frame 7 the four samples are equal, so another one at the same place leaves the line
    // as it is. The jump to frame 12 is a gap filled with that same position, and only the move to
    // 41 counts as a change again.
    EXPECT_FALSE(path.observe({40, 0}, 8 * frame_us));
    EXPECT_FALSE(path.observe({40, 0}, 12 * frame_us));
    EXPECT_TRUE(path.observe({41, 0}, 13 * frame_us));
}

}  // namespace
}  // namespace ostrel::skin
