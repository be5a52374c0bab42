#pragma once

#include <SDL.h>

// Holds the frame loop to at most FRAMES_PER_SECOND. Each frame is given a
// deadline one frame length after the previous one; a frame that overran
// starts a fresh schedule instead of running the next ones back to back.
namespace ostrel::display {

inline constexpr int FRAMES_PER_SECOND = 60;

struct FrameClock {
    double next_deadline_ms = 0;  // SDL ticks, in milliseconds
    bool started = false;
};

// How long to wait, in milliseconds, at time `now_ms` at the end of a frame;
// advances the clock to the next frame's deadline.
Uint32 frameDelay(FrameClock& clock, Uint64 now_ms);

// Waits on SDL's clock until the frame's deadline.
void waitForNextFrame(FrameClock& clock);

}  // namespace ostrel::display
