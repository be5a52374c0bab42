/*
 * Queues chunks and releases each one once its age reaches the delay.
 */
#include "chunk_delay.h"

namespace ostrel::link {

void ChunkDelay::push(Chunk chunk) {
    held_.push_back(std::move(chunk));
}

std::vector<Chunk> ChunkDelay::takeDue(Micros now_us) {
    std::vector<Chunk> due;
    // Only the front is tested, so chunks must be pushed in arrival order. With a delay of 50, one
    // that arrived at 100 leaves at 150.
    while (!held_.empty() && held_.front().arrival_us + delay_us_ <= now_us) {
        due.push_back(std::move(held_.front()));
        held_.pop_front();
    }
    return due;
}

std::optional<Micros> ChunkDelay::nextDueUs() const {
    if (held_.empty()) return std::nullopt;
    return held_.front().arrival_us + delay_us_;
}

}  // namespace ostrel::link
