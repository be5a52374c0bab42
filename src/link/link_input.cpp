/*
 * Passes a source's chunks through the display delay into the framing, and reports the next time
 * to wake.
 */
#include "link_input.h"

#include <algorithm>

namespace ostrel::link {

LinkRead LinkInput::read(Micros now_us) {
    SourceRead got = source_.read(now_us);
    for (Chunk& chunk : got.chunks) delay_.push(std::move(chunk));

    LinkRead result;
    // Events skip the delay, so they can reach the loop ahead of chunks received before them.
    result.events = std::move(got.events);
    for (const Chunk& chunk : delay_.takeDue(now_us)) {
        takeChunk(stream_, chunk, settings_, result);
    }
    return result;
}

std::optional<Micros> LinkInput::wakeAt() const {
    const std::optional<Micros> source = source_.wakeAt();
    const std::optional<Micros> delay = delay_.nextDueUs();
    if (source && delay) return std::min(*source, *delay);
    // At most one is set here; with neither, the result is none.
    return source ? source : delay;
}

}  // namespace ostrel::link
