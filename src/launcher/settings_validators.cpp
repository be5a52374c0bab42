#include "settings_validators.h"

#include <algorithm>

namespace ostrel::launcher {

namespace {

bool digitsInRange(std::string_view text, int low, int high) {
    if (text.empty()) return false;
    long value = 0;
    for (const char c : text) {
        if (c < '0' || c > '9') return false;
        value = value * 10 + (c - '0');
        // Leading zeros keep the value small, so only the value can overflow.
        if (value > high) return false;
    }
    return value >= low;
}

}  // namespace

bool validate_0_255(std::string_view text) {
    return digitsInRange(text, 0, 255);
}

bool validate_font_size(std::string_view text) {
    return digitsInRange(text, 10, 30);
}

}  // namespace ostrel::launcher
