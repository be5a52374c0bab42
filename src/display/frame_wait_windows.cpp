#include "frame_loop.h"
#include "frame_wait.h"

namespace ostrel::display {

namespace {

Uint32 wakeEventType() {
    static const Uint32 type = SDL_RegisterEvents(1);
    return type;
}

// Called on the port's reader thread and the folder watch's thread; pushing
// an event is safe from any thread and ends SDL's wait. The loop ignores the
// event itself: it reads the source and the watch on every wake.
void wakeLoop() {
    SDL_Event event{};
    event.type = wakeEventType();
    SDL_PushEvent(&event);
}

}  // namespace

// Nothing here is a descriptor: the port's reader and the folder watch wake
// the wait with an SDL event, and window messages end it as well. Handing
// the waker over on every wait follows a port that was opened again.
void waitForWork(DisplayPhase& phase) {
    LoopState& loop = phase.loop;
    phase.input.source().wakeWith(wakeLoop);
    if (phase.reloader) phase.reloader->wakeWith(wakeLoop);
    pumpEvents(loop);
    if (!SDL_HasEvents(SDL_FIRSTEVENT, SDL_LASTEVENT)) {
        // Rounded up to whole milliseconds, as SDL waits: rounded down, the
        // loop would wake before its moment and wait again for nothing.
        const Micros wait_us = waitLength(nextScheduledUs(phase), phase.now());
        SDL_WaitEventTimeout(nullptr, static_cast<int>((wait_us + 999) / 1000));
    }
    loop.pump_events = true;
    // The watch's own flag says whether anything changed; asking is cheap.
    loop.skin_files_changed = phase.reloader != nullptr;
}

}  // namespace ostrel::display
