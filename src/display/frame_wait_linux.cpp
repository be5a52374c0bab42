#include <poll.h>

#include <ctime>

#include "frame_loop.h"
#include "frame_wait.h"

namespace ostrel::display {

namespace {

// To the microsecond: a wait rounded to milliseconds would hold a
// presentation or a delayed chunk up to a millisecond past its moment.
timespec timeoutFor(std::optional<Micros> wake_us, Micros now_us) {
    const Micros wait_us = waitLength(wake_us, now_us);
    return timespec{static_cast<time_t>(wait_us / 1'000'000),
                    static_cast<long>(wait_us % 1'000'000) * 1000};
}

}  // namespace

void waitForWork(DisplayPhase& phase) {
    LoopState& loop = phase.loop;
    // Events that Xlib has already read from the socket never wake the wait.
    pumpEvents(loop);
    if (SDL_HasEvents(SDL_FIRSTEVENT, SDL_LASTEVENT)) return;

    pollfd watched[3];
    nfds_t count = 0;
    const int port = phase.input.source().descriptor();
    if (port >= 0) watched[count++] = {port, POLLIN, 0};
    const int skin_files = phase.reloader ? phase.reloader->descriptor() : -1;
    const nfds_t skin_files_at = count;
    if (skin_files >= 0) watched[count++] = {skin_files, POLLIN, 0};
    if (phase.x_connection >= 0) watched[count++] = {phase.x_connection, POLLIN, 0};
    const timespec timeout = timeoutFor(nextScheduledUs(phase), phase.now());
    const int ready = ppoll(watched, count, &timeout, nullptr);
    if (skin_files >= 0 && watched[skin_files_at].revents != 0) loop.skin_files_changed = true;
    // A timeout or a signal (SDL turns Ctrl+C into a quit event when it
    // pumps) needs the events looked at as much as the X connection does.
    const bool port_only = ready == 1 && port >= 0 && watched[0].revents != 0;
    if (!port_only) loop.pump_events = true;
}

}  // namespace ostrel::display
