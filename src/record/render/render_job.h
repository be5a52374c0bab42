#pragma once

#include <cstdint>
#include <functional>
#include <string>

#include "frame_renderer.h"
#include "record/recording_reader.h"
#include "skin/skin.h"

namespace ostrel::record {

struct RenderRequest {
    std::string recording;  // the recording file
    std::string output;     // a .webm, .mov or .mp4 file, or a folder ending in '/'
    int fps = 60;
    RenderLook look;  // even_size is set from the output kind
};

// How many frames a recording gives at `fps`: frame N shows the state after
// every packet up to N/fps seconds, and the last frame is the first that
// shows the last packet. At least one.
std::int64_t frameCount(std::int64_t last_time_us, int fps);

// The time of frame `index` in whole microseconds, rounded down; a packet
// belongs to the frame when its time is at most this.
std::int64_t frameTimeUs(std::int64_t index, int fps);

struct RenderProgress {
    std::int64_t done = 0;
    std::int64_t total = 0;
};

// What the render loop asks and tells the caller between frames.
struct RenderHooks {
    std::function<bool()> stop_requested;                    // may be empty
    std::function<void(const RenderProgress&)> on_progress;  // may be empty
};

struct RenderResult {
    enum class Outcome { Done, Interrupted, Failed };
    Outcome outcome = Outcome::Failed;
    std::int64_t frames = 0;  // frames in the output
    std::string error;        // for Failed, naming the file
};

// Renders the recording (already checked: `summary` is its summary) with the
// given skin and background into request.output. A stop request ends the
// output after the frames done so far, complete and playable. A failure
// removes what was written.
RenderResult renderRecording(const RenderRequest& request, const RecordingSummary& summary,
                             skin::Skin& skin, skin::Background& background,
                             const display::DisplaySettings& settings, const RenderHooks& hooks);

}  // namespace ostrel::record
