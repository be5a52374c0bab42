#pragma once

#include <cstddef>
#include <map>
#include <tuple>

#include "common/game_console/game_console.h"

namespace ostrel::config {

// A stick's deadzone as its two settings give it.
struct StickDeadzone {
    bool enabled = false;
    int steps = 0;  // from the stick's centre; full tilt is 128

    bool operator==(const StickDeadzone&) const = default;
};

// One stick of the console table: its console and its place among the
// console's sticks (0 for the main stick).
struct StickOf {
    common::Console console = common::Console::nes;
    std::size_t stick = 0;

    bool operator==(const StickOf&) const = default;
    bool operator<(const StickOf& other) const {
        return std::tie(console, stick) < std::tie(other.console, other.stick);
    }
};

// What the display phase takes from the settings. Each plain field is named
// by its setting's descriptor in the settings table, which holds its
// default, its range and its key; the deadzones are found through the keys
// the console table names for each stick. Nothing else maps keys to these.
struct DisplaySettings {
    DisplaySettings();  // every setting of the program's own tables at its default

    // The deadzone of a console's stick; off for a stick without one.
    StickDeadzone deadzone(common::Console console, std::size_t stick) const;

    // Every stick with a deadzone in the console table, by console and stick.
    std::map<StickOf, StickDeadzone> stick_deadzones;
    bool show_menu = false;      // the overlay is allowed at all
    int menu_font_size = 0;      // points
    bool show_counters = false;  // the launcher's "Show counters:" box at Go
    int display_delay_ms = 0;    // how long received bytes are held before use
    bool reload_skins = false;   // the skin is loaded again when its files are saved

    bool operator==(const DisplaySettings&) const = default;
};

}  // namespace ostrel::config
