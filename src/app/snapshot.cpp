#include "snapshot.h"

#include "config/setting_table.h"

namespace ostrel::app {

display::DisplaySettings displaySettingsFrom(const config::Settings& snapshot, int show_counters) {
    display::DisplaySettings settings = config::displaySettingsFrom(snapshot);
    settings.show_counters = show_counters != 0;
    return settings;
}

}  // namespace ostrel::app
