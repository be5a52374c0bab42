#pragma once

#include <ctime>

namespace ostrel::common {

// The local calendar time of `seconds`, thread-safe (localtime_r on Linux,
// localtime_s on Windows).
std::tm localTime(std::time_t seconds);

}  // namespace ostrel::common
