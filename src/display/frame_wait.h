#pragma once

#include <optional>

#include "display_phase.h"

// What the frame loop's wait (waitForWork in frame_loop.h) shares with the
// rest of the loop. The wait itself is the platform's: frame_wait_linux.cpp
// sleeps in ppoll() on descriptors, frame_wait_windows.cpp in SDL's event
// wait, woken by the threads that read the port and watch the skin's files.
namespace ostrel::display {

// A safety net: even with nothing scheduled the loop looks around now and
// then, so a wake-up lost somewhere below SDL cannot freeze the window.
inline constexpr int LONGEST_WAIT_MS = 1000;

// Asks the window system for its events when it may have some (see
// LoopState::pump_events).
void pumpEvents(LoopState& loop);

// How long to sleep from `now_us` until `wake_us`, at most LONGEST_WAIT_MS.
Micros waitLength(std::optional<Micros> wake_us, Micros now_us);

}  // namespace ostrel::display
