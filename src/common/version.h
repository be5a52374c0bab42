#pragma once

#include <string>

namespace ostrel::common {

// The project's version, which CMakeLists.txt alone writes: the bare number
// for --version and the manual page, and the number after a "V" as About and
// the windows show it.
extern const char* const VERSION_NUMBER;
extern const char* const VERSION_LABEL;

// The title of every window: "Ostrel - " and VERSION_LABEL, then " - " and
// `detail` (the profile, or the device and size) unless it is empty.
std::string windowTitle(const std::string& detail = "");

}  // namespace ostrel::common
