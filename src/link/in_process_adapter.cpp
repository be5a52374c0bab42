/*
 * Plays the simulator's demonstration stream as an input source, taking the bytes due by the
 * loop's clock and working out when to wake for the next poll. A device name leads back to its
 * console by comparison with the names built here.
 */
#include "in_process_adapter.h"

#include <algorithm>
#include <cmath>

namespace ostrel::link {

namespace {

constexpr double MICROS_PER_SECOND = 1e6;

adapter_sim::StreamPlan demonstrationOf(common::Console console) {
    adapter_sim::StreamPlan plan;
    plan.console = console;
    return plan;
}

}  // namespace

std::string simulatedAdapterName(common::Console console) {
    return "Simulated " + std::string(common::consoleInfo(console).label) + " adapter";
}

std::optional<common::Console> simulatedAdapterNamed(const std::string& name) {
    for (const common::ConsoleInfo& info : common::consoles()) {
        if (simulatedAdapterName(info.console) == name) return info.console;
    }
    return std::nullopt;
}

InProcessAdapter::InProcessAdapter(common::Console console, Micros start_us)
    : stream_(demonstrationOf(console)), start_us_(start_us), next_poll_us_(start_us) {}

SourceRead InProcessAdapter::read(Micros now_us) {
    SourceRead result;
    const double seconds = static_cast<double>(now_us - start_us_) / MICROS_PER_SECOND;
    std::string bytes = stream_.due(seconds);
    // Poll k falls at k / poll_hz; the next is the first after now.
    const double hz = adapter_sim::DEFAULT_POLL_HZ;
    // The + 1 puts the wake after now even exactly on a poll: at a rate of 10, 0.5 s in gives
    // index 6, due 600000 us after the start.
    const double next_index = std::floor(std::max(seconds, 0.0) * hz) + 1;
    // Rounding down instead could wake the loop just before the poll is due.
    next_poll_us_ = start_us_ + static_cast<Micros>(std::ceil(next_index / hz * MICROS_PER_SECOND));
    if (bytes.empty()) return result;
    result.chunks.push_back({std::move(bytes), now_us, first_});
    first_ = false;
    return result;
}

}  // namespace ostrel::link
