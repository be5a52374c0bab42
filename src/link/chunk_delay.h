#pragma once

#include <deque>
#include <optional>
#include <vector>

#include "micros.h"
#include "source_read.h"

namespace ostrel::link {

// Holds received chunks until they are `delay_us` old, so that everything
// drawn from them (the picture, the counters, the adapter menu) lags the
// adapter by exactly the delay. With no delay a chunk passes at once.
class ChunkDelay final {
public:
    explicit ChunkDelay(Micros delay_us = 0) : delay_us_(delay_us < 0 ? 0 : delay_us) {}

    void push(Chunk chunk);
    // The chunks whose arrival is at least the delay before `now_us`, in
    // arrival order.
    std::vector<Chunk> takeDue(Micros now_us);
    // When the oldest held chunk comes due; none when nothing is held.
    std::optional<Micros> nextDueUs() const;
    std::size_t held() const { return held_.size(); }

private:
    Micros delay_us_;
    std::deque<Chunk> held_;
};

}  // namespace ostrel::link
