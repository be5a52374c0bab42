/*
 * Replays a recording through a skin and writes one picture per frame time to an output sink. The
 * output kind, recording and header are checked before the sink is opened, so a bad request fails
 * early. Each turn of the loop then applies the packets that are due, renders, writes the frame
 * and reports progress. After the sink is open, an error discards the output, while a stop request
 * still goes through finish().
 */
#include "render_job.h"

#include <limits>

#include "display/composition.h"
#include "frame_sink.h"

namespace ostrel::record {

namespace {

using Wide = __int128;

// Only the upper end is limited. The products are formed in 128 bits, so they cannot overflow
// before they get here.
std::int64_t clampedToInt64(Wide value) {
    const Wide largest = std::numeric_limits<std::int64_t>::max();
    return static_cast<std::int64_t>(value > largest ? largest : value);
}

RenderResult failed(const std::string& error, std::int64_t frames = 0) {
    RenderResult result;
    result.outcome = RenderResult::Outcome::Failed;
    result.error = error;
    result.frames = frames;
    return result;
}

// Feeds the skin every packet up to a frame's time, one read ahead.
class PacketFeed final {
public:
    // Reads the first packet at once, so the recording's header must already have been read.
    explicit PacketFeed(RecordingReader& reader) : reader_(reader) { advance(); }
    // `deadzones` as Skin::observeInputs takes them.
    void applyUntil(std::int64_t time_us, skin::Skin& skin, const std::vector<int>& deadzones) {
        // The first packet later than time_us stays in packet_ for a following frame. Times must
        // therefore not go down from call to call.
        while (has_packet_ && packet_.time_us <= time_us) {
            skin.parsePacket(packet_.bits);
            skin.observeInputs(packet_.bits, packet_.time_us, deadzones);
            advance();
        }
    }

private:
    // Anything other than a packet ends the feed for good, and later frames repeat the last state.
    void advance() { has_packet_ = reader_.next(packet_) == RecordingReader::Next::Packet; }
    RecordingReader& reader_;
    RecordedPacket packet_;
    bool has_packet_ = false;
};

}  // namespace

std::int64_t frameCount(std::int64_t last_time_us, int fps) {
    // At 60 fps a last packet at 16667 us gives 3 frames: frame 1 falls at 16666, just too early,
    // so frame 2 at 33333 is needed to show it.
    if (last_time_us < 0 || fps <= 0) return 1;
    // Rounded up, so that the last frame comes at or after the last packet.
    return clampedToInt64((Wide(last_time_us) * fps + 999999) / 1000000 + 1);
}

std::int64_t frameTimeUs(std::int64_t index, int fps) {
    if (fps <= 0) return 0;
    // Multiplying before dividing keeps the rounding error under a microsecond, however high the
    // index.
    return clampedToInt64(Wide(index) * 1000000 / fps);
}

RenderResult renderRecording(const RenderRequest& request, const RecordingSummary& summary,
                             skin::Skin& skin, skin::Background& background,
                             const display::DisplaySettings& settings, const RenderHooks& hooks) {
    const auto kind = outputKindOf(request.output);
    if (!kind) return failed("The output must end in " + outputEndings() + ": " + request.output);
    common::Result<RecordingFile> recording = openRecording(request.recording);
    if (!recording.ok()) return failed(recording.error);
    RecordingReader& reader = *recording.value.reader;
    common::Result<> header = reader.readHeader();
    if (!header.ok()) return failed(header.error);

    RenderLook look = request.look;
    // Must be set before the renderer is built, since the size it reports is the one the sink is
    // opened with.
    look.even_size = needsEvenSize(*kind);
    FrameRenderer renderer(skin, background, settings, look);
    const SDL_Point size = renderer.size();
    common::Result<std::unique_ptr<FrameSink>> opened =
        openFrameSink(*kind, request.output, size.x, size.y, request.fps);
    if (!opened.ok()) return failed(opened.error);
    FrameSink& sink = *opened.value;

    PacketFeed feed(reader);
    const std::vector<int> deadzones = display::stickDeadzones(skin.consoleEntry(), settings);
    const std::int64_t total = frameCount(summary.last_time_us, request.fps);
    RenderResult result;
    result.outcome = RenderResult::Outcome::Done;
    for (std::int64_t index = 0; index < total; ++index) {
        // Checked before the frame is begun, so result.frames counts only frames handed to the
        // sink.
        if (hooks.stop_requested && hooks.stop_requested()) {
            result.outcome = RenderResult::Outcome::Interrupted;
            break;
        }
        feed.applyUntil(frameTimeUs(index, request.fps), skin, deadzones);
        SDL_Surface* frame = renderer.render();
        if (!frame) {
            sink.discard();
            return failed("Unable to compose a frame: " + std::string(SDL_GetError()));
        }
        common::Result<> written = sink.write(frame);
        if (!written.ok()) {
            sink.discard();
            return failed(written.error);
        }
        // As in the window: a tap between two frames shows in one of them.
        skin.releaseLatches();
        result.frames = index + 1;
        if (hooks.on_progress) hooks.on_progress({index + 1, total});
    }
    // Reached after an interruption too. Finishing can itself fail, and the output is then removed
    // like after a failed write.
    common::Result<> finished = sink.finish();
    if (!finished.ok()) {
        sink.discard();
        return failed(finished.error);
    }
    return result;
}

}  // namespace ostrel::record
