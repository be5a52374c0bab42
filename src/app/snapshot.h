#pragma once

#include "config/settings.h"
#include "display/display_list.h"

namespace ostrel::app {

// What the display phase takes from the settings snapshot, with the
// launcher's "Show counters:" value as it stood at Go in place of the saved one.
display::DisplaySettings displaySettingsFrom(const config::Settings& snapshot, bool show_counters);

}  // namespace ostrel::app
