#include "frame_clock.h"

#include <cmath>

namespace ostrel::display {

namespace {
inline constexpr double FRAME_MS = 1000.0 / FRAMES_PER_SECOND;
}

Uint32 frameDelay(FrameClock& clock, Uint64 now_ms) {
    const auto now = static_cast<double>(now_ms);
    if (!clock.started || now >= clock.next_deadline_ms) {
        // Late or first frame: no wait, and no debt carried into the next.
        clock.started = true;
        clock.next_deadline_ms = now + FRAME_MS;
        return 0;
    }
    // Deadlines keep their fraction, so frames average 1000/60 ms rather
    // than a whole 16 or 17.
    const auto wait = static_cast<Uint32>(std::ceil(clock.next_deadline_ms - now));
    clock.next_deadline_ms += FRAME_MS;
    return wait;
}

void waitForNextFrame(FrameClock& clock) {
    const Uint32 wait = frameDelay(clock, SDL_GetTicks64());
    if (wait > 0) SDL_Delay(wait);
}

}  // namespace ostrel::display
