#include <gtest/gtest.h>

#include <cstring>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "adapter_window.h"
#include "display/right_click_menu.h"
#include "link/framing.h"

// The frame loop on a real pseudo-terminal adapter under SDL's offscreen
// driver, with the test's own clock: every moment is set by the test, so
// nothing here depends on how fast the machine is.
namespace ostrel::display {
namespace {

using adapter_sim::Console;
using adapter_sim::encodePacket;
using fixtures::BACKDROP;
using fixtures::GREEN;
using ostrel::testing::Rgb;

std::string typeOf(Console console) {
    return link::fixtures::consoleName(console);
}

// A 400 x 300 skin of one console with button "a" at (100, 100) and a
// counter for it, read from an adapter at a path the test can unplug.
class FrameLoop : public fixtures::AdapterWindow {
protected:
    void open(Console console) {
        skin = files.load(typeOf(console),
                          "<background name=\"main\" image=\"bg.png\" color=\"#ff00ff\"/>\n"
                          "<button image=\"a.png\" name=\"a\" x=\"100\" y=\"100\"/>\n"
                          "<counter name=\"a\" x=\"300\" y=\"10\"/>");
        ASSERT_NO_FATAL_FAILURE(connectAdapter());

        FrameLoopHooks hooks(printedOutput(debug_lines));
        hooks.clock = [this] { return now_us; };
        hooks.packet_observer = [this](std::string_view bits, std::int64_t arrival_us) {
            observed.push_back({std::string(bits), arrival_us});
            if (bits == press_bits) tap_pending = true;
        };
        hooks.frame_observer = [this](const FrameView& frame) {
            ++frames;
            a_drawn.push_back(ostrel::testing::pixel(frame.window_surface, 110, 110) == GREEN);
        };
        ASSERT_NO_FATAL_FAILURE(openWindow(std::move(hooks)));
        press_bits = link::packetDebugText(encodePacket(console, {.pressed = {"a"}}));
        runFrame(*phase);  // the skin at rest
        ASSERT_EQ(frames, 1);
    }

    // Waits for bytes or a scheduled moment, then runs the loop once, at
    // the test's clock.
    void wake() {
        waitForWork(*phase);
        runFrame(*phase);
    }
    // Wakes until `done` holds; false when it never does.
    bool wakeUntil(const std::function<bool()>& done, int limit = 3000) {
        for (int i = 0; i < limit && !done(); ++i) wake();
        return done();
    }
    // Sends `bytes` and wakes until `count` packets in all have been applied.
    void deliver(const std::string& bytes, std::size_t count) {
        adapter->send(bytes);
        ASSERT_TRUE(wakeUntil([&] { return observed.size() >= count; }));
        ASSERT_EQ(observed.size(), count);
    }
    void nextFrame() {
        now_us += FRAME_US;
        runFrame(*phase);
    }

    struct Observed {
        std::string bits;
        std::int64_t arrival_us;
    };

    Micros now_us = 10'000'000;
    std::string press_bits;
    std::vector<Observed> observed;
    bool tap_pending = false;
    bool debug_lines = false;  // for the next open()
    int frames = 0;
    std::vector<bool> a_drawn;  // per presented frame
};

// One-poll taps (pressed for one packet, released for three) written as fast
// as the line carries them: every press counted, whatever the console.
TEST_F(FrameLoop, EveryTapAtLineRateIsCounted) {
    for (const Console console : {Console::nes, Console::snes, Console::n64, Console::gamecube}) {
        SCOPED_TRACE(typeOf(console));
        TearDown();
        observed.clear();
        frames = 0;
        open(console);
        const std::string press = encodePacket(console, {.pressed = {"a"}}) + "\n";
        const std::string release = encodePacket(console, {}) + "\n";
        std::string taps;
        for (int tap = 0; tap < 10; ++tap) taps += press + release + release + release;
        adapter->send("\n");
        for (int batch = 0; batch < 100; ++batch) {
            now_us += 2'000;  // 4 taps a frame and more: many share one frame
            deliver(taps, 40u * (batch + 1));
        }
        EXPECT_EQ(skin->counters.at(0).value, 1000);
    }
}

// With debug lines on (--debug), every packet applied is printed as it is
// applied, in its debug form; off, none is.
TEST_F(FrameLoop, DebugLinesShowEveryPacketAppliedOnlyWhenOn) {
    const std::string press = encodePacket(Console::nes, {.pressed = {"a"}});
    const std::string odd = std::string("M\xff");
    for (const bool on : {false, true}) {
        SCOPED_TRACE(on ? "on" : "off");
        TearDown();
        observed.clear();
        printed.clear();
        frames = 0;
        debug_lines = on;
        settings.show_menu = false;  // so that a line with other characters is a packet
        open(Console::nes);
        deliver("\n" + press + "\n" + odd + "\n" + press + "\n", 3);
        const std::vector<std::string> expected = {link::packetDebugText(press), "[77][255]",
                                                   link::packetDebugText(press)};
        EXPECT_EQ(printed, on ? expected : std::vector<std::string>{});
    }
}

// A tap between two presentations shows in the next one, and only there; a
// packet that changes nothing presents nothing.
TEST_F(FrameLoop, ATapBetweenTwoFramesIsDrawnInExactlyOneFrame) {
    open(Console::nes);
    ASSERT_EQ(a_drawn, std::vector<bool>{false});
    const std::string press = encodePacket(Console::nes, {.pressed = {"a"}}) + "\n";
    const std::string release = encodePacket(Console::nes, {}) + "\n";
    // The clock stands still: no presentation is due yet.
    deliver("\n" + press + release + release, 3);
    EXPECT_EQ(frames, 1);

    nextFrame();
    nextFrame();
    nextFrame();
    EXPECT_EQ(a_drawn, (std::vector<bool>{false, true, false})) << "the third was not presented";
    EXPECT_EQ(skin->counters.at(0).value, 1);

    deliver(release + release, 5);
    nextFrame();
    EXPECT_EQ(frames, 3) << "identical packets changed nothing";

    // A button held across frames shows its release in the very next one.
    deliver(press, 6);
    nextFrame();
    deliver(release, 7);
    nextFrame();
    EXPECT_EQ(a_drawn, (std::vector<bool>{false, true, false, true, false}));
}

TEST_F(FrameLoop, EveryTapOfAStreamIsDrawnInTheFrameAfterIt) {
    open(Console::gamecube);
    const std::string press = encodePacket(Console::gamecube, {.pressed = {"a"}}) + "\n";
    const std::string release = encodePacket(Console::gamecube, {}) + "\n";
    adapter->send("\n");
    int tapped_frames = 0;
    for (int tap = 0; tap < 30; ++tap) {
        deliver(press + release, observed.size() + 2);
        now_us += tap % 3 == 0 ? FRAME_US : FRAME_US / 4;  // some frames see several taps
        const int before = frames;
        const bool pending = tap_pending;
        runFrame(*phase);
        if (frames == before) continue;
        ASSERT_TRUE(pending);
        EXPECT_TRUE(a_drawn.back()) << "frame " << frames;
        tap_pending = false;
        ++tapped_frames;
        now_us += FRAME_US;
        runFrame(*phase);
        EXPECT_FALSE(a_drawn.back()) << "released in the frame after";
    }
    EXPECT_GE(tapped_frames, 10);
    EXPECT_EQ(skin->counters.at(0).value, 30);
}

// With a display delay, bytes are used only once they are that old, in the
// order they came; an unplugged adapter shows at once all the same.
TEST_F(FrameLoop, TheDisplayDelayHoldsEveryChunkForExactlyItsLength) {
    settings.display_delay_ms = 100;
    open(Console::nes);
    const std::string press = encodePacket(Console::nes, {.pressed = {"a"}});
    const std::string release = encodePacket(Console::nes, {});
    const Micros start_us = now_us;
    adapter->send("\n" + press + "\n");
    ASSERT_TRUE(wakeUntil([&] { return phase->input.heldChunks() == 1; }));
    now_us = start_us + 40'000;
    adapter->send(release + "\n");
    ASSERT_TRUE(wakeUntil([&] { return phase->input.heldChunks() == 2; }));
    EXPECT_EQ(nextScheduledUs(*phase), start_us + 100'000);

    now_us = start_us + 99'999;
    runFrame(*phase);
    EXPECT_TRUE(observed.empty());
    now_us = start_us + 100'000;
    runFrame(*phase);
    ASSERT_EQ(observed.size(), 1u);
    EXPECT_EQ(observed[0].arrival_us, start_us) << "stamped on arrival, not on use";
    EXPECT_EQ(shown(110, 110), GREEN);

    adapter->unplug();
    now_us = start_us + 120'000;
    ASSERT_TRUE(wakeUntil([&] { return phase->loop.disconnected; }));
    EXPECT_EQ(observed.size(), 1u) << "the release is still held";

    now_us = start_us + 140'000;
    runFrame(*phase);
    ASSERT_EQ(observed.size(), 2u);
    EXPECT_EQ(observed[1].bits, link::packetDebugText(release));
    EXPECT_EQ(observed[1].arrival_us, start_us + 40'000);
}

// A port that stays silent for 3 s may be the wrong one: the window says so
// in the disconnect note's place, and the note goes with the first byte.
TEST_F(FrameLoop, ASilentPortIsNotedUntilTheFirstByte) {
    open(Console::nes);
    const Micros start_us = now_us;
    EXPECT_EQ(nextScheduledUs(*phase), start_us + 3'000'000) << "the loop wakes for the note";
    now_us = start_us + 2'999'999;
    runFrame(*phase);
    EXPECT_FALSE(phase->loop.no_data);
    EXPECT_EQ(shown(1, 299), BACKDROP);

    now_us = start_us + 3'000'000;
    runFrame(*phase);
    ASSERT_TRUE(phase->loop.no_data);
    EXPECT_EQ(shown(1, 299), (Rgb{0, 0, 0})) << "the note's band";
    EXPECT_TRUE(
        fixtures::anyPixelOtherThan(phase->state.gameDisplay, 0, 270, 400, 300, Rgb{0, 0, 0}));
    EXPECT_EQ(printed, (std::vector<std::string>{"Warning - No data from " + link.device_name +
                                                 " \u2014 is this the adapter's port?"}));

    deliver("\n" + encodePacket(Console::nes, {}) + "\n", 1);
    nextFrame();
    EXPECT_FALSE(phase->loop.no_data);
    EXPECT_EQ(shown(1, 299), BACKDROP);
    now_us += 10'000'000;  // silent again: the port has shown it is the adapter's
    runFrame(*phase);
    EXPECT_FALSE(phase->loop.no_data);
    EXPECT_EQ(printed.size(), 1u);
}

// The picture dims and says so while the adapter is away; the console says
// it when it happens, again every 5 s, and once when the adapter is back.
TEST_F(FrameLoop, AnUnpluggedAdapterIsShownAndReportedWithoutFlooding) {
    open(Console::nes);
    deliver("\n" + encodePacket(Console::nes, {.pressed = {"a"}}) + "\n", 1);
    nextFrame();
    ASSERT_EQ(shown(110, 110), GREEN);

    printed.clear();
    adapter->unplug();
    ASSERT_TRUE(wakeUntil([&] { return phase->loop.disconnected; }));
    const Micros lost_us = now_us;
    while (now_us < lost_us + 12'000'000) nextFrame();
    const Rgb dimmed = shown(5, 5);
    EXPECT_LT(dimmed.r + dimmed.g + dimmed.b, BACKDROP.r + BACKDROP.g + BACKDROP.b);
    EXPECT_FALSE(shown(110, 110) == GREEN) << "a held button does not look held";
    EXPECT_EQ(shown(1, 299), (Rgb{0, 0, 0})) << "the line's band";
    EXPECT_TRUE(
        fixtures::anyPixelOtherThan(phase->state.gameDisplay, 0, 270, 400, 300, Rgb{0, 0, 0}))
        << "the line's text";

    adapter->plug();
    nextFrame();
    EXPECT_FALSE(phase->loop.disconnected);
    EXPECT_EQ(shown(5, 5), BACKDROP);
    const std::vector<std::string>& lines = printed;
    const std::string reopen =
        "Error - Unable to reopen " + link.device_name + ": No such file or directory";
    ASSERT_EQ(lines.size(), 5u);
    EXPECT_TRUE(lines[0].starts_with("Error - Lost the adapter on " + link.device_name + ": "))
        << lines[0];
    EXPECT_EQ(lines[1], reopen);
    EXPECT_EQ(lines[2], reopen) << "5 s later";
    EXPECT_EQ(lines[3], reopen) << "10 s later";
    EXPECT_EQ(lines[4], "Reading " + link.device_name + " again");
}

TEST_F(FrameLoop, PacketsOfAnotherConsoleAreNamedAfterASecond) {
    open(Console::nes);
    const std::string snes = encodePacket(Console::snes, {.pressed = {"b"}}) + "\n";
    adapter->send("\n");
    printed.clear();
    for (int packet = 1; packet <= 11; ++packet) {
        deliver(snes, static_cast<std::size_t>(packet));
        if (packet == 10) {
            EXPECT_EQ(phase->loop.mismatch_line, "") << "not yet a second";
        }
        now_us += 100'000;
    }
    nextFrame();
    const std::string line =
        "The adapter sends SNES packets (16 bits); the skin expects NES (8 bits)";
    EXPECT_EQ(printed, std::vector<std::string>{"Warning - " + line});
    EXPECT_EQ(phase->loop.mismatch_line, line);
    EXPECT_EQ(shown(1, 299), (Rgb{0, 0, 0}));

    deliver(encodePacket(Console::nes, {}) + "\n", 12);
    nextFrame();
    EXPECT_EQ(phase->loop.mismatch_line, "");
    EXPECT_EQ(shown(1, 299), BACKDROP);
}

TEST_F(FrameLoop, ResettingTheCountersShowsAtOnce) {
    open(Console::nes);
    skin->counters.at(0).value = 1234;
    phase->loop.compose = true;
    nextFrame();
    common::SurfacePtr before = fixtures::makeFrame(400, 300);
    SDL_BlitSurface(phase->state.gameDisplay, nullptr, before.get(), nullptr);

    SDL_Event click{};
    click.type = SDL_MOUSEBUTTONDOWN;
    click.button.x = 20;
    click.button.y = 250;
    click.button.button = RIGHT_BUTTON;
    SDL_PushEvent(&click);
    click.button.x = 30;
    click.button.y = 260;
    click.button.button = LEFT_BUTTON;
    SDL_PushEvent(&click);
    const int frames_before = frames;
    nextFrame();
    EXPECT_EQ(skin->counters.at(0).value, 0);
    EXPECT_EQ(frames, frames_before + 1);
    EXPECT_TRUE(fixtures::anyPixelOtherThan(phase->state.gameDisplay, 300, 0, 400, 40, BACKDROP));
    EXPECT_NE(0, std::memcmp(before->pixels, phase->state.gameDisplay->pixels, before->pitch * 40))
        << "the counter's text changed";
}

TEST_F(FrameLoop, AMenuScreenShowsOnceTheAdapterIsQuiet) {
    open(Console::nes);
    adapter->send("\nAdapter menu\r\n> Exit\r\n");
    ASSERT_TRUE(wakeUntil([&] { return phase->input.stream().show_menu; }));
    EXPECT_FALSE(phase->loop.overlay) << "bytes arrived in this wake";
    ASSERT_TRUE(nextScheduledUs(*phase));
    now_us = *nextScheduledUs(*phase);
    runFrame(*phase);
    ASSERT_TRUE(phase->loop.overlay);
    EXPECT_EQ(shown(5, 5), (Rgb{0, 0, 0}));

    deliver(encodePacket(Console::nes, {}) + "\n", 1);
    nextFrame();
    EXPECT_FALSE(phase->loop.overlay);
    EXPECT_EQ(shown(5, 5), BACKDROP);
}

}  // namespace
}  // namespace ostrel::display
