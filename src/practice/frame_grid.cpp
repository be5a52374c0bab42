/*
 * Places frames on recorded time: the constructor fixes the origin once, and frame numbers and
 * durations are then measured from it.
 */
#include "frame_grid.h"

#include <algorithm>
#include <cmath>

namespace ostrel::practice {

Micros firstPressUs(const InputHistory& history) {
    std::optional<Micros> first;
    for (const ButtonHistory& button : history.buttons) {
        if (button.presses.empty()) continue;
        const Micros down = button.presses.front().down_us;
        first = first ? std::min(*first, down) : down;
    }
    return first.value_or(history.firstUs());
}

FrameGrid::FrameGrid(int fps, std::optional<double> offset_ms, const InputHistory& history)
    : fps_(fps), offset_ms_(offset_ms) {
    if (offset_ms_) origin_us_ = static_cast<double>(firstPressUs(history)) + *offset_ms_ * 1000;
}

long long FrameGrid::firstFrameFrom(double time_us) const {
    return static_cast<long long>(std::ceil((time_us - origin_us_) / frameUs()));
}

// Aligned, the difference of two first-frame numbers counts the frame starts in between: at 50 fps
// with origin 0, 19000 to 41000 us gives 3 - 1 = 2, where plain division gives 1.1.
double FrameGrid::frames(Micros from_us, Micros to_us) const {
    if (!aligned()) return static_cast<double>(to_us - from_us) / frameUs();
    return static_cast<double>(firstFrameFrom(static_cast<double>(to_us)) -
                               firstFrameFrom(static_cast<double>(from_us)));
}

}  // namespace ostrel::practice
