#pragma once

#include <optional>

#include "input_history.h"

namespace ostrel::practice {

// The game's frames laid over the recording's time. Unaligned, frame 0
// starts when the recording started and figures in frames are fractions
// (a duration divided by the frame's length). Aligned by a frame offset,
// frame 0 starts that many milliseconds after the span's first press, and a
// duration counts the frames that start within it: the frames in which a
// game that reads its input as each frame starts sees the button held.
class FrameGrid final {
public:
    // `offset_ms` absent: unaligned.
    FrameGrid(int fps, std::optional<double> offset_ms, const InputHistory& history);

    int fps() const { return fps_; }
    bool aligned() const { return offset_ms_.has_value(); }
    std::optional<double> offsetMs() const { return offset_ms_; }
    double frameUs() const { return 1e6 / fps_; }
    double originUs() const { return origin_us_; }

    // Frames in [from_us, to_us): whole frames when aligned.
    double frames(Micros from_us, Micros to_us) const;
    // The first frame that starts at or after `time_us`, and its start.
    long long firstFrameFrom(double time_us) const;
    double frameStartUs(long long frame) const { return origin_us_ + frame * frameUs(); }

private:
    int fps_;
    std::optional<double> offset_ms_;
    double origin_us_ = 0;
};

// The first press of any button in the span; the first packet when none.
Micros firstPressUs(const InputHistory& history);

}  // namespace ostrel::practice
