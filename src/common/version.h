#pragma once

namespace ostrel {

// Shown in the launcher's title, the display window's caption and About:
// "V" and the project's version, which CMakeLists.txt alone writes.
extern const char* const VERSION;

}  // namespace ostrel
