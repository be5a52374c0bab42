/*
 * Converts the saved settings for the display, then overwrites the counters switch, which the
 * conversion would otherwise decide.
 */
#include "snapshot.h"

#include "config/setting_table.h"

namespace ostrel::app {

display::DisplaySettings displaySettingsFrom(const config::Settings& snapshot, bool show_counters) {
    display::DisplaySettings settings = config::displaySettingsFrom(snapshot);
    settings.show_counters = show_counters;
    return settings;
}

}  // namespace ostrel::app
