#include <SDL_image.h>
#include <gtest/gtest.h>

#include <chrono>

#include "display/composition.h"
#include "packet_generator.h"
#include "record/recording_writer.h"
#include "record/render/png_sequence.h"
#include "record/render/render_job.h"
#include "render_fixture.h"

using namespace ostrel;
using namespace ostrel::record;
using namespace ostrel::record::fixtures;
namespace support = ostrel::testing;
using Clock = std::chrono::steady_clock;

namespace {

struct SimulatedPacket {
    std::int64_t time_us;
    std::string bytes;  // as the adapter sends them: 0x00 and "1"
};

// A second of the simulator's NES demonstration at its 60 polls a second.
std::vector<SimulatedPacket> simulatorSecond() {
    std::vector<SimulatedPacket> packets;
    for (int poll = 0; poll <= 60; ++poll) {
        const double seconds = poll / 60.0;
        const auto state = adapter_sim::demoState(adapter_sim::Console::nes, seconds);
        packets.push_back({static_cast<std::int64_t>(seconds * 1e6),
                           adapter_sim::encodePacket(adapter_sim::Console::nes, state)});
    }
    return packets;
}

}  // namespace

// The simulator's packets go through the recording writer, come back from
// the file, and every rendered frame is pixel for pixel what the window
// composes after the same packets.
TEST(RecordingRoundTrip, RenderedFramesMatchTheLiveCompositionOfTheSamePackets) {
    const std::vector<SimulatedPacket> packets = simulatorSecond();
    support::TempDir out;
    const std::string recording = out.file("session.txt");
    {
        auto started = RecordingWriter::start(recording);
        ASSERT_TRUE(started.ok()) << started.error;
        const auto& writer = started.value;
        const auto start = Clock::now();
        for (const SimulatedPacket& p : packets) {
            writer->addPacket(start + std::chrono::microseconds(p.time_us), p.bytes);
        }
        ASSERT_EQ(writer->stop().error, "");
    }
    const auto opened = openRecording(recording);
    const RecordingSummary summary = summariseRecording(*opened.value.file);
    ASSERT_EQ(summary.error, "");
    ASSERT_EQ(summary.packets, packets.size());

    RenderSkin rendered_skin;
    const int fps = 30;
    RenderRequest request{recording, out.file("frames") + "/", fps, {}};
    const RenderResult result =
        renderRecording(request, summary, *rendered_skin.skin, rendered_skin.background(), {}, {});
    ASSERT_EQ(result.outcome, RenderResult::Outcome::Done) << result.error;

    // The recording's times start a moment after the packets' own, when
    // the writer started; the live skin takes each packet at the recorded time.
    RenderSkin live_skin;
    const auto replay_file = openRecording(recording);
    RecordingReader* const replay_reader = replay_file.value.reader.get();
    ASSERT_TRUE(replay_reader->readHeader().ok());
    RecordedPacket next;
    bool has_next = replay_reader->next(next) == RecordingReader::Next::Packet;
    int presses_seen = 0;
    for (std::int64_t n = 0; n < result.frames; ++n) {
        while (has_next && next.time_us <= frameTimeUs(n, fps)) {
            presses_seen += next.bits[0] == '1';
            live_skin.skin->parsePacket(next.bits);
            has_next = replay_reader->next(next) == RecordingReader::Next::Packet;
        }
        common::SurfacePtr live =
            display::composeFrame(*live_skin.skin, live_skin.background(), {});
        live_skin.skin->releaseLatches();  // as the window does once a frame is presented
        common::SurfacePtr frame(IMG_Load(PngSequence::framePath(request.output, n).c_str()));
        ASSERT_TRUE(frame) << IMG_GetError();
        int differing = 0;
        for (int y = 0; y < HEIGHT; ++y) {
            for (int x = 0; x < WIDTH; ++x) {
                differing +=
                    !(support::pixel(frame.get(), x, y) == support::pixel(live.get(), x, y));
            }
        }
        EXPECT_EQ(differing, 0) << "frame " << n;
    }
    EXPECT_GT(presses_seen, 0) << "the demonstration presses button a";
    EXPECT_FALSE(has_next);
}
