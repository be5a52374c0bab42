#pragma once

#include <string_view>

// Per-keystroke checks of the settings dialog's spin boxes. Each takes the
// text a spin box would hold after an edit and accepts the edit only when
// the text is one or more digits 0-9 (no sign, blank or point) whose value
// lies in the box's range. Leading zeros are allowed: "08" is 8.
namespace ostrel::launcher {

bool validate_0_255(std::string_view text);      // deadzones: 0..255
bool validate_font_size(std::string_view text);  // overlay font size: 10..30

}  // namespace ostrel::launcher
