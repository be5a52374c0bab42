#pragma once

#include "display_phase.h"

// The display phase's frame loop. It sleeps until the adapter sends bytes,
// a window event arrives or a scheduled moment comes (the next allowed
// presentation, a delayed chunk coming due, a reconnection attempt); then
// it applies every controller packet in arrival order, and presents a
// changed picture as soon as the previous presentation is a frame old. An
// unchanged picture is neither composed nor presented again.
namespace ostrel::display {

// The display phase: opens the window at the background's size, runs the
// frame loop until the window is closed, then closes the port and the
// graphics layer. Returns the exit status: 0, or 1 when the graphics layer
// or the window could not be opened at all.
int runDisplayPhase(link::LinkState& link, const DisplaySettings& settings, skin::Skin& skin,
                    const skin::Background& background, FrameLoopHooks hooks);

// One wake of the loop without its wait: every queued window event, the
// link's read, the packets applied, a presentation when one is due.
void runFrame(DisplayPhase& phase);

// Sleeps until there is work for runFrame: bytes from the source, an event
// from the window system (events SDL already queued end the wait at once),
// a saved skin file, or the next scheduled moment. The platform's
// (frame_wait.h): a poll on descriptors on Linux, SDL's event wait on
// Windows.
void waitForWork(DisplayPhase& phase);

// The next moment runFrame has work without any bytes or events arriving;
// none when only those can bring it.
std::optional<Micros> nextScheduledUs(const DisplayPhase& phase);

}  // namespace ostrel::display
