#pragma once

#include <cstdint>
#include <string>

namespace ostrel::record {

// One line of render progress for a terminal, for example
// "[##########----------]  1800/3600 frames  12.3x real time  0:05 left".
// `elapsed_seconds` is the wall time since rendering began; speed and time
// left are shown once there is something to go by.
std::string progressLine(std::int64_t done, std::int64_t total, double elapsed_seconds, int fps);

// "m:ss", or "h:mm:ss" from an hour on; negative counts as 0.
std::string clockText(double seconds);

}  // namespace ostrel::record
