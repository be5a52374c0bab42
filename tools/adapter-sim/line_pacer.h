#pragma once

#include <chrono>
#include <cstddef>
#include <string>
#include <string_view>

// Paces bytes like a serial line: at 115200 baud with one start and one stop
// bit each byte takes 10 bit times, about 87 microseconds. Bytes handed in
// are queued and let out as the line would have finished sending them.
// Pure: the caller supplies the time.
namespace ostrel::adapter_sim {

using Clock = std::chrono::steady_clock;

inline constexpr long LINE_BAUD = 115200;
inline constexpr long BITS_PER_BYTE = 10;
// One second of line time: a writer far ahead of the line loses the excess,
// as an adapter whose output buffer overflows would.
inline constexpr std::size_t MAX_QUEUED_BYTES = LINE_BAUD / BITS_PER_BYTE;

class LinePacer final {
public:
    // Queues `bytes` behind whatever is still waiting; bytes beyond
    // MAX_QUEUED_BYTES are dropped.
    void enqueue(std::string_view bytes, Clock::time_point now);
    // The bytes the line has finished sending by `now`, oldest first.
    std::string take(Clock::time_point now);
    // Forgets everything queued (the cable was pulled).
    void clear();
    std::size_t queued() const { return queue_.size() - head_; }

private:
    std::string queue_;
    std::size_t head_ = 0;          // first byte of queue_ not yet sent
    Clock::time_point busy_since_;  // when the line started on the current run
    std::size_t sent_in_run_ = 0;   // bytes sent since busy_since_
};

}  // namespace ostrel::adapter_sim
