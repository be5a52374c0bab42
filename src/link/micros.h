#pragma once

#include <cstdint>

namespace ostrel::link {

// Moments on the program's one monotonic clock, in microseconds. Arrival
// times, the display delay and the frame loop's schedule all use it.
using Micros = std::int64_t;

}  // namespace ostrel::link
