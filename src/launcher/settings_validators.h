#pragma once

#include <string_view>

namespace ostrel::launcher {

// The per-keystroke check of the settings dialog's spin boxes: takes the text
// a spin box would hold after an edit and accepts the edit only when the text
// is one or more digits 0-9 (no sign, blank or point) whose value lies in
// [low, high]. Leading zeros are allowed: "08" is 8.
bool digitsInRange(std::string_view text, long long low, long long high);

}  // namespace ostrel::launcher
