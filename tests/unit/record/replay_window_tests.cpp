/*
 * Checks that a recording replayed in the display window leaves the skin in the same state as the
 * input that made it. Packets are written to a file, opened as a ReplaySource and handed to the
 * frame loop through its hooks, and each runFrame then feeds the skin whatever is due at the
 * current time. That time is a plain variable which the tests advance by hand, so seconds of input
 * replay without waiting. The results are compared as counter values, or as pixels against the
 * last PNG of a render. One test leaves the window out and calls the reload and restart hooks
 * directly.
 */
#include <SDL_image.h>
#include <gtest/gtest.h>

#include "app/recordings/recording_commands.h"
#include "display/display_window.h"
#include "display/frame_loop.h"
#include "packet_generator.h"
#include "record/recording_format.h"
#include "record/recording_reader.h"
#include "record/recording_writer.h"
#include "record/render/png_sequence.h"
#include "record/render/render_job.h"
#include "record/replay/replay_source.h"
#include "support/skin_files.h"

using namespace ostrel;
namespace support = ostrel::testing;

namespace {

// A NES skin in the folder `name` whose one background is a solid picture
// of `width` x `height` in `colour`, with `elements` on it.
std::unique_ptr<skin::Skin> nesSkin(const support::ProgramDir& program, const std::string& name,
                                    int width, int height, support::Rgb colour,
                                    const std::string& elements) {
    const std::string dir = program.skinPath(name);
    std::filesystem::create_directories(dir);
    support::writeSolidPng(dir + "/bg.png", width, height, colour);
    // The XML names the picture by its bare file name, so both must lie in the same skin folder.
    const std::string path = program.writeSkinXml(
        name, "<background name=\"Dark\" image=\"bg.png\"/>\n" + elements, "nes");
    auto loaded = std::make_unique<skin::Skin>(path, program.path().string(),
                                               ostrel::common::standardOutput(false));
    // A fatal ASSERT cannot be used in a function that returns a value, so a skin that fails to
    // load is reported here and still returned.
    EXPECT_TRUE(loaded->success);
    return loaded;
}

// A NES skin with a counter for each of the buttons the demonstration presses.
std::unique_ptr<skin::Skin> countingSkin(const support::ProgramDir& program) {
    return nesSkin(program, "count", 40, 30, support::Rgb{0, 0, 0},
                   "<counter name=\"a\" x=\"0\" y=\"0\"/>\n<counter name=\"start\" x=\"0\" "
                   "y=\"10\"/>\n<counter name=\"right\" x=\"0\" y=\"20\"/>");
}

// The values come in the order the skin holds its counters, so two results can be compared only
// when both skins were built from the same XML.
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
    auto started = record::RecordingWriter::start(path);
    ASSERT_TRUE(started.ok()) << started.error;
    const auto& writer = started.value;
    const auto start = std::chrono::steady_clock::now();
    // Both ends are included, which gives 181 packets; the last is stamped 180 * 16,667 =
    // 3,000,060 microseconds after the start.
    for (int poll = 0; poll <= 180; ++poll) {
        const double seconds = poll / 60.0;
        const std::string packet = adapter_sim::encodePacket(
            adapter_sim::Console::nes, adapter_sim::demoState(adapter_sim::Console::nes, seconds));
        // The live skin and the file get the very same bytes, so any difference at the end comes
        // from recording or replaying.
        live->parsePacket(packet);
        writer->addPacket(start + std::chrono::microseconds(poll * 16667), packet);
    }
    // Stopping comes before the file is opened for replay, and its result tells whether the
    // recording was written without error.
    ASSERT_EQ(writer->stop().error, "");
    // Without a press in the session, the final comparison would hold for a replay that delivered
    // nothing.
    ASSERT_GT(counts(*live)[0], 0);

    auto replayed = countingSkin(program);
    auto opened = record::ReplaySource::open(path, record::ReplaySource::Repeat::Once);
    ASSERT_TRUE(opened.ok()) << opened.error;
    const auto& source = opened.value;
    bool ended = false;
    source->on_end = [&ended](const std::string&) { ended = true; };

    const common::Output output = common::standardOutput(false);
    display::GraphicsLayer graphics(output);
    ASSERT_TRUE(graphics.ok());
    link::LinkState link;
    link.device_name = path;
    // The state is filled in by hand, as no adapter is connected; the window takes its caption
    // from the device name.
    display::Micros now_us = 5'000'000;
    display::FrameLoopHooks hooks(output);
    // The hooks get a bare pointer, so the opened source must outlive the phase that reads from
    // it.
    hooks.source = source.get();
    // The clock reads the variable by reference, so each step added in the loop below is seen by
    // the next frame. Starting at five seconds also shows that the replay counts from its first
    // read and not from zero.
    hooks.clock = [&now_us] { return now_us; };
    display::DisplaySettings settings;
    display::DisplayPhase phase(link, settings, *replayed, replayed->backgrounds.at(0),
                                std::move(hooks));
    ASSERT_TRUE(display::openDisplayWindow(phase));
    EXPECT_NE(std::string(SDL_GetWindowTitle(phase.window.get())).find(path), std::string::npos);
    // At 16,667 microseconds a frame, the recording needs about 181 frames. The limit of 400
    // leaves ample room and still ends the loop if on_end is never called.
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
    auto started = record::RecordingWriter::start(path);
    ASSERT_TRUE(started.ok()) << started.error;
    const auto& writer = started.value;
    const std::string pressed = adapter_sim::encodePacket(
        adapter_sim::Console::nes, adapter_sim::demoState(adapter_sim::Console::nes, 0.0));
    writer->addPacket(std::chrono::steady_clock::now(), pressed);
    ASSERT_EQ(writer->stop().error, "");
    auto opened = record::ReplaySource::open(path, record::ReplaySource::Repeat::Loop);
    ASSERT_TRUE(opened.ok()) << opened.error;
    const auto& source = opened.value;

    auto first = countingSkin(program);
    auto reloaded = countingSkin(program);
    const common::Output output = common::standardOutput(false);
    display::FrameLoopHooks hooks(output);
    int told = 0;
    hooks.skin_reloaded = [&told](skin::Skin&) { ++told; };
    // This has to follow the assignment above: it adds to the reload hook already there, and
    // assigning skin_reloaded afterwards would discard what it installed. The skin passed in is
    // the one to reset until a reload names another.
    app::resetCountersOnRestart(*source, hooks, *first);
    first->parsePacket(pressed);
    reloaded->parsePacket(pressed);
    const std::vector<int> before = counts(*first);
    // At least one counter must have moved, or a reset to zero could not be told from no reset.
    ASSERT_GT(before[0] + before[1] + before[2], 0);

    // Stands for a live reload: from here on the restart must act on the second skin.
    hooks.skin_reloaded(*reloaded);
    source->on_restart();
    EXPECT_EQ(counts(*reloaded), (std::vector<int>{0, 0, 0}));
    // The replaced skin keeps its counts, which proves that the reset moved to the new skin and
    // did not reach both.
    EXPECT_EQ(counts(*first), before);
    EXPECT_EQ(told, 1);
}

namespace {

// A NES skin whose history covers most of an opaque background.
std::unique_ptr<skin::Skin> historySkin(const support::ProgramDir& program) {
    return nesSkin(program, "history", 90, 70, support::Rgb{20, 20, 20},
                   "<history x=\"2\" y=\"2\" width=\"86\" height=\"66\" rows=\"5\" size=\"11\" "
                   "font=\"DejaVu Sans\" color=\"white\"/>");
}

}  // namespace

// The window replaying a recording and a PNG render of it end on the same
// history, pixel for pixel: both count frames from the recording's times.
TEST(ReplayWindow, TheWindowAndAPngRenderShowTheSameHistory) {
    support::ProgramDir program;
    // Each pair is a run length and the bits held for that run: 1 + 1 + 3 + 7 + 2 + 4 + 2 = 20
    // packets. Neighbouring runs differ, so each run makes a history row of its own.
    const std::vector<std::pair<int, const char*>> packets = {
        {1, "00000000"}, {1, "10000000"}, {3, "00000000"}, {7, "00001001"},
        {2, "01000000"}, {4, "11000000"}, {2, "00000000"},
    };
    std::string text = "# Ostrel input recording\n# version: 1\n# started: test\n# console: nes\n";
    // The time carries on across the runs, so packets stay 16,667 microseconds apart and the last
    // is at 19 * 16,667 = 316,673.
    std::int64_t time_us = 0;
    for (const auto& [count, bits] : packets) {
        for (int i = 0; i < count; ++i, time_us += 16667)
            record::appendPacketLine(text, time_us, bits);
    }
    const std::string path = program.write("session.txt", text);

    auto rendered_skin = historySkin(program);
    const auto recording = record::openRecording(path);
    ASSERT_TRUE(recording.ok()) << recording.error;
    const record::RecordingSummary summary = record::summariseRecording(*recording.value.file);
    // The 60 frames a second match the 16,667 microsecond step of the window loop below; another
    // rate would give the two different frame counts.
    const record::RenderRequest request{path, program.file("frames") + "/", 60, {}};
    const record::RenderResult result = record::renderRecording(
        request, summary, *rendered_skin, rendered_skin->backgrounds.at(0), {}, {});
    ASSERT_EQ(result.outcome, record::RenderResult::Outcome::Done) << result.error;
    // Frames are numbered from 0, so the last picture is one below the count.
    common::SurfacePtr last(
        IMG_Load(record::PngSequence::framePath(request.output, result.frames - 1).c_str()));
    ASSERT_TRUE(last) << IMG_GetError();

    // A second skin is needed because the render has already filled the history of the first.
    auto shown = historySkin(program);
    auto opened = record::ReplaySource::open(path, record::ReplaySource::Repeat::Once);
    ASSERT_TRUE(opened.ok()) << opened.error;
    bool ended = false;
    opened.value->on_end = [&ended](const std::string&) { ended = true; };
    const common::Output output = common::standardOutput(false);
    display::GraphicsLayer graphics(output);
    ASSERT_TRUE(graphics.ok());
    link::LinkState link;
    link.device_name = path;
    display::Micros now_us = 5'000'000;
    display::FrameLoopHooks hooks(output);
    hooks.source = opened.value.get();
    hooks.clock = [&now_us] { return now_us; };
    display::DisplaySettings settings;
    display::DisplayPhase phase(link, settings, *shown, shown->backgrounds.at(0), std::move(hooks));
    ASSERT_TRUE(display::openDisplayWindow(phase));
    for (int frame = 0; frame < 100 && !ended; ++frame) {
        display::runFrame(phase);
        now_us += 16'667;
    }
    ASSERT_TRUE(ended);
    // The loop leaves with the clock already one step past the frame that reported the end, so
    // this draws once more at that later time before the pixels are read.
    display::runFrame(phase);
    // One row for each of the seven runs, though the skin's XML asks for only five: the history
    // holds more than it shows.
    ASSERT_EQ(shown->input_rows.rows().size(), 7u);

    const SDL_Surface* window = phase.state.gameDisplay;
    ASSERT_EQ(window->w, last->w);
    int differing = 0;
    int lit = 0;
    for (int y = 0; y < window->h; ++y) {
        for (int x = 0; x < window->w; ++x) {
            const support::Rgb on_screen = support::pixel(window, x, y);
            differing += on_screen == support::pixel(last.get(), x, y) ? 0 : 1;
            // The background's red is only 20, so a value above 128 can come only from the white
            // text. Without this count, two pictures with no rows at all would also match.
            lit += on_screen.r > 128 ? 1 : 0;
        }
    }
    EXPECT_EQ(differing, 0);
    EXPECT_GT(lit, 50) << "the rows are drawn";
}
