#include "snapshot.h"

#include <algorithm>
#include <cstdint>

namespace ostrel::app {

namespace {

// Settings hold 64-bit integers; the display works in int. Values beyond int
// are clamped rather than wrapped, so a hand-edited huge deadzone still means
// "very large" and not some negative number.
int clampedInt(const config::Settings& snapshot, const char* key, int fallback) {
    const long long value = snapshot.integer(key, fallback);
    if (value > INT32_MAX) return INT32_MAX;
    if (value < INT32_MIN) return INT32_MIN;
    return static_cast<int>(value);
}

}  // namespace

display::DisplaySettings displaySettingsFrom(const config::Settings& snapshot, int show_counters) {
    display::DisplaySettings settings;
    settings.n64_dz_en = snapshot.integer("n64_dz_en") != 0;
    settings.n64_dz = clampedInt(snapshot, "n64_dz", 8);
    settings.gc_dz_en = snapshot.integer("gc_dz_en") != 0;
    settings.gc_dz = clampedInt(snapshot, "gc_dz", 10);
    settings.gc_c_dz_en = snapshot.integer("gc_c_dz_en") != 0;
    settings.gc_c_dz = clampedInt(snapshot, "gc_c_dz", 10);
    settings.show_menu = snapshot.integer("show_menu", 1) != 0;
    settings.menu_font_size = clampedInt(snapshot, "menu_font_size", 16);
    settings.show_counters = show_counters != 0;
    settings.display_delay_ms =
        static_cast<int>(std::clamp(snapshot.integer("display_delay_ms", 0), 0LL, 5000LL));
    return settings;
}

}  // namespace ostrel::app
