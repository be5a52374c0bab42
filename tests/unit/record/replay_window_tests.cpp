#include <gtest/gtest.h>

#include "app/recording_commands.h"
#include "display/display_window.h"
#include "display/frame_loop.h"
#include "packet_generator.h"
#include "record/recording_writer.h"
#include "record/replay_source.h"
#include "support/skin_files.h"

using namespace ostrel;
namespace support = ostrel::testing;

namespace {

// A NES skin with a counter for each of the buttons the demonstration presses.
std::unique_ptr<skin::Skin> countingSkin(const support::ProgramDir& program) {
    const std::string dir = program.skinPath("count");
    std::filesystem::create_directories(dir);
    support::writeSolidPng(dir + "/bg.png", 40, 30, support::Rgb{0, 0, 0});
    const std::string path = program.writeSkinXml(
        "count",
        "<background name=\"Dark\" image=\"bg.png\"/>\n"
        "<counter name=\"a\" x=\"0\" y=\"0\"/>\n<counter name=\"start\" x=\"0\" y=\"10\"/>\n"
        "<counter name=\"right\" x=\"0\" y=\"20\"/>",
        "nes");
    auto loaded = std::make_unique<skin::Skin>(path, program.path().string());
    EXPECT_TRUE(loaded->success);
    return loaded;
}

std::vector<int> counts(const skin::Skin& skin) {
    std::vector<int> values;
    for (const skin::Counter& counter : skin.counters) values.push_back(counter.value);
    return values;
}

}  // namespace

// Three seconds of the simulator's demonstration are recorded as the
// window's packet observer hands them on, then replayed in a display window:
// the counters end where the session's did, and the caption names the file.
TEST(ReplayWindow, AReplayEndsWithTheSessionsCountersAndNamesTheFile) {
    support::ProgramDir program;
    auto live = countingSkin(program);
    const std::string path = program.file("session.txt");
    std::string error;
    auto writer = record::RecordingWriter::start(path, error);
    ASSERT_TRUE(writer) << error;
    const auto start = std::chrono::steady_clock::now();
    for (int poll = 0; poll <= 180; ++poll) {
        const double seconds = poll / 60.0;
        const std::string packet = adapter_sim::encodePacket(
            adapter_sim::Console::nes, adapter_sim::demoState(adapter_sim::Console::nes, seconds));
        live->parsePacket(packet);
        writer->addPacket(start + std::chrono::microseconds(poll * 16667), packet);
    }
    ASSERT_EQ(writer->stop(), "");
    ASSERT_GT(counts(*live)[0], 0);

    auto replayed = countingSkin(program);
    auto source = record::ReplaySource::open(path, record::ReplaySource::Repeat::Once, error);
    ASSERT_TRUE(source) << error;
    bool ended = false;
    source->on_end = [&ended](const std::string&) { ended = true; };

    display::GraphicsLayer graphics;
    ASSERT_TRUE(graphics.ok());
    link::LinkState link;
    link.device_name = path;
    display::Micros now_us = 5'000'000;
    display::FrameLoopHooks hooks;
    hooks.source = source.get();
    hooks.clock = [&now_us] { return now_us; };
    display::DisplaySettings settings;
    display::DisplayPhase phase(link, settings, *replayed, replayed->backgrounds.at(0),
                                std::move(hooks));
    ASSERT_TRUE(display::openDisplayWindow(phase));
    EXPECT_NE(std::string(SDL_GetWindowTitle(phase.window.get())).find(path), std::string::npos);
    for (int frame = 0; frame < 400 && !ended; ++frame) {
        display::runFrame(phase);
        now_us += 16'667;
    }
    EXPECT_TRUE(ended);
    EXPECT_EQ(counts(*replayed), counts(*live));
}

// A looped replay starts each pass from zero on the skin on screen: after a
// live reload that is the reloaded skin, not the one the replay began with,
// and whoever was told of reloads before (the browser source) still is.
TEST(ReplayWindow, ALoopRestartResetsTheCountersOfTheSkinOnScreen) {
    support::ProgramDir program;
    const std::string path = program.file("loop.txt");
    std::string error;
    auto writer = record::RecordingWriter::start(path, error);
    ASSERT_TRUE(writer) << error;
    const std::string pressed = adapter_sim::encodePacket(
        adapter_sim::Console::nes, adapter_sim::demoState(adapter_sim::Console::nes, 0.0));
    writer->addPacket(std::chrono::steady_clock::now(), pressed);
    ASSERT_EQ(writer->stop(), "");
    auto source = record::ReplaySource::open(path, record::ReplaySource::Repeat::Loop, error);
    ASSERT_TRUE(source) << error;

    auto first = countingSkin(program);
    auto reloaded = countingSkin(program);
    display::FrameLoopHooks hooks;
    int told = 0;
    hooks.skin_reloaded = [&told](skin::Skin&) { ++told; };
    app::resetCountersOnRestart(*source, hooks, *first);
    first->parsePacket(pressed);
    reloaded->parsePacket(pressed);
    const std::vector<int> before = counts(*first);
    ASSERT_GT(before[0] + before[1] + before[2], 0);

    hooks.skin_reloaded(*reloaded);
    source->on_restart();
    EXPECT_EQ(counts(*reloaded), (std::vector<int>{0, 0, 0}));
    EXPECT_EQ(counts(*first), before);
    EXPECT_EQ(told, 1);
}
