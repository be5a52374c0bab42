#pragma once

#include <algorithm>
#include <optional>

#include "link/micros.h"

namespace ostrel::display {

inline constexpr int FRAMES_PER_SECOND = 60;
// Rounded up, so that frames never come more often than 60 a second.
inline constexpr link::Micros FRAME_US = (1'000'000 + FRAMES_PER_SECOND - 1) / FRAMES_PER_SECOND;

// Holds the loop to at most 60 presentations in any second, and keeps one in
// hand for a change of the controller. Changes of the controller (or the
// window) are shown at least a frame apart, as soon as the last of them is a
// frame old. Every presentation is paid for from a credit that refills at 59
// a second and holds two: such a change takes one as soon as one is there,
// while the live items' clock (the history's count, the trails' fading)
// presents only with two in hand, so a press is never held behind a redraw
// that only the clock asked for. Two in hand plus 59 refilled stay within 60
// in any second.
class FramePacer final {
public:
    static constexpr link::Micros PRESENTATION_US = (1'000'000 + 58) / 59;

    bool allows(link::Micros now_us, bool controller_changed) const {
        return now_us >= nextAllowedUs(controller_changed);
    }
    // The first moment a presentation of that kind is allowed again.
    link::Micros nextAllowedUs(bool controller_changed) const {
        if (!last_us_) return 0;
        const link::Micros needed = controller_changed ? PRESENTATION_US : FULL_US;
        const link::Micros paid_for = *last_us_ + std::max<link::Micros>(0, needed - credit_us_);
        if (!controller_changed || !last_change_us_) return paid_for;
        return std::max(paid_for, *last_change_us_ + FRAME_US);
    }
    void presented(link::Micros now_us, bool controller_changed) {
        credit_us_ = creditAt(now_us) - PRESENTATION_US;
        last_us_ = now_us;
        if (controller_changed) last_change_us_ = now_us;
    }

private:
    static constexpr link::Micros FULL_US = 2 * PRESENTATION_US;

    link::Micros creditAt(link::Micros now_us) const {
        return last_us_ ? std::min(FULL_US, credit_us_ + (now_us - *last_us_)) : FULL_US;
    }

    std::optional<link::Micros> last_us_;
    std::optional<link::Micros> last_change_us_;  // the last presentation the controller asked for
    link::Micros credit_us_ = FULL_US;            // left after the last presentation
};

}  // namespace ostrel::display
