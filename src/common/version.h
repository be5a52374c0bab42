#pragma once

namespace ostrel {

// Shown in the launcher's title, the display window's caption and About.
inline constexpr const char* VERSION = "V1.6.1";

}  // namespace ostrel
