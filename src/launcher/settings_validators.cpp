#include "settings_validators.h"

namespace ostrel::launcher {

bool digitsInRange(std::string_view text, long long low, long long high) {
    if (text.empty()) return false;
    long long value = 0;
    for (const char c : text) {
        if (c < '0' || c > '9') return false;
        value = value * 10 + (c - '0');
        // Leading zeros keep the value small, so only the value can overflow.
        if (value > high) return false;
    }
    return value >= low;
}

}  // namespace ostrel::launcher
