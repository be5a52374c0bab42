/*
 * Turns elapsed time into a number of bytes the line could have sent. enqueue starts a run when
 * the line is idle, and take releases what that run has earned but not yet let out. Both rely on
 * the time not going backwards between calls.
 */
#include "line_pacer.h"

#include <algorithm>

namespace ostrel::adapter_sim {

void LinePacer::enqueue(std::string_view bytes, Clock::time_point now) {
    if (queued() == 0) {
        // An idle line starts on new bytes right away.
        queue_.clear();
        head_ = 0;
        busy_since_ = now;
        sent_in_run_ = 0;
    }
    // queued() stays at or below the maximum, so this subtraction cannot wrap.
    const std::size_t room = MAX_QUEUED_BYTES - queued();
    queue_.append(bytes.substr(0, std::min(room, bytes.size())));
}

std::string LinePacer::take(Clock::time_point now) {
    if (queued() == 0 || now <= busy_since_) return {};
    const auto elapsed_ns =
        std::chrono::duration_cast<std::chrono::nanoseconds>(now - busy_since_).count();
    // Bytes finished = elapsed / (10 bits / 115200 baud), kept in integers.
    const auto finished =
        static_cast<std::size_t>(elapsed_ns * (LINE_BAUD / BITS_PER_BYTE) / 1'000'000'000LL);
    // After 1 ms, finished is 11; if 8 bytes already went out in this run, 3 more are due.
    const std::size_t count = std::min(finished - std::min(finished, sent_in_run_), queued());
    std::string out = queue_.substr(head_, count);
    head_ += count;
    sent_in_run_ += count;
    // Sent bytes are dropped in bulk, which avoids shifting the string on each call.
    if (head_ > MAX_QUEUED_BYTES) {
        queue_.erase(0, head_);
        head_ = 0;
    }
    return out;
}

void LinePacer::clear() {
    queue_.clear();
    head_ = 0;
    sent_in_run_ = 0;
}

}  // namespace ostrel::adapter_sim
