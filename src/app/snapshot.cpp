#include "snapshot.h"

#include "config/setting_table.h"

namespace ostrel::app {

namespace {

// Any integer but 0 is on, as it always was for a hand-edited file.
bool switchedOn(const config::Settings& snapshot, const char* key) {
    return snapshot.integer(key, config::findSetting(key)->default_value) != 0;
}

}  // namespace

// Every number is clamped to its setting's range: a hand-edited file may hold
// any integer, and the display computes with these in int (a font size of
// INT_MIN would overflow the overlay's line spacing, 999 would fill it).
display::DisplaySettings displaySettingsFrom(const config::Settings& snapshot, int show_counters) {
    display::DisplaySettings settings;
    settings.n64_dz_en = switchedOn(snapshot, "n64_dz_en");
    settings.n64_dz = config::clampedSetting(snapshot, "n64_dz");
    settings.gc_dz_en = switchedOn(snapshot, "gc_dz_en");
    settings.gc_dz = config::clampedSetting(snapshot, "gc_dz");
    settings.gc_c_dz_en = switchedOn(snapshot, "gc_c_dz_en");
    settings.gc_c_dz = config::clampedSetting(snapshot, "gc_c_dz");
    settings.show_menu = switchedOn(snapshot, "show_menu");
    settings.menu_font_size = config::clampedSetting(snapshot, "menu_font_size");
    settings.show_counters = show_counters != 0;
    settings.display_delay_ms = config::clampedSetting(snapshot, "display_delay_ms");
    settings.reload_skins = switchedOn(snapshot, "reload_skins");
    return settings;
}

}  // namespace ostrel::app
