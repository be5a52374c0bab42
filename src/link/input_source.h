#pragma once

#include <functional>
#include <optional>
#include <string>

#include "micros.h"
#include "source_read.h"

namespace ostrel::link {

// Where the frame loop's bytes come from: the adapter's serial port, or
// anything else that produces time-stamped chunks (a recording played back,
// a test). The loop calls read() whenever it wakes; a source never blocks.
class InputSource {
public:
    virtual ~InputSource() = default;

    // Everything received or noticed by `now_us`, chunks stamped on arrival.
    virtual SourceRead read(Micros now_us) = 0;

    // A descriptor that becomes readable when bytes arrive, for poll(); -1
    // when there is none (the loop then relies on wakeAt()).
    virtual int descriptor() const = 0;

    // Where there is no descriptor to wait on, a source whose news arrives
    // on another thread calls `wake` (from that thread) whenever read() has
    // something new. Sources that need no waking ignore it.
    virtual void wakeWith(const std::function<void()>& /*wake*/) {}

    // When the source wants read() called again even without bytes (a
    // reconnection attempt, the next chunk of a playback); none when only
    // its descriptor can bring news.
    virtual std::optional<Micros> wakeAt() const = 0;

    // True while the source is connected and reading.
    virtual bool connected() const = 0;
};

}  // namespace ostrel::link
