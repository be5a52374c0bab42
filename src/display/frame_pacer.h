#pragma once

#include <optional>

#include "link/micros.h"

namespace ostrel::display {

inline constexpr int FRAMES_PER_SECOND = 60;
// Rounded up, so that frames never come more often than 60 a second.
inline constexpr link::Micros FRAME_US = (1'000'000 + FRAMES_PER_SECOND - 1) / FRAMES_PER_SECOND;

// Holds presentations at least one frame apart: a changed picture is shown
// as soon as the previous presentation is a frame old, never earlier.
class FramePacer final {
public:
    bool allows(link::Micros now_us) const { return !last_us_ || now_us >= nextAllowedUs(); }
    // The first moment a presentation is allowed again.
    link::Micros nextAllowedUs() const { return last_us_ ? *last_us_ + FRAME_US : 0; }
    void presented(link::Micros now_us) { last_us_ = now_us; }

private:
    std::optional<link::Micros> last_us_;
};

}  // namespace ostrel::display
