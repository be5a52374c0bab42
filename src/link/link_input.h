#pragma once

#include <optional>
#include <string>
#include <vector>

#include "chunk_delay.h"
#include "input_source.h"
#include "packet_stream.h"

namespace ostrel::link {

// The road of the bytes from a source through the display delay to the
// framing and the menu capture. The link never draws: the frame loop
// decides what to apply and what to show.
class LinkInput final {
public:
    LinkInput(InputSource& source, const LinkSettings& settings, Micros delay_us)
        : source_(source), settings_(settings), delay_(delay_us) {}

    // Reads the source at `now_us` and hands on every chunk that is due.
    LinkRead read(Micros now_us);

    // The earliest moment read() has news without bytes arriving: a held
    // chunk coming due or the source's own schedule.
    std::optional<Micros> wakeAt() const;

    // Chunks received and still held back by the display delay.
    std::size_t heldChunks() const { return delay_.held(); }

    InputSource& source() const { return source_; }
    const StreamState& stream() const { return stream_; }

private:
    InputSource& source_;
    LinkSettings settings_;
    ChunkDelay delay_;
    StreamState stream_;
};

}  // namespace ostrel::link
