#pragma once

#include <span>
#include <string_view>
#include <variant>

#include "common/game_console/game_console.h"
#include "display_settings.h"
#include "settings.h"

namespace ostrel::config {

// How the settings dialog edits a setting.
enum class DialogControl {
    Switch,  // a check box: on for any integer but 0, saved as 1 or 0
    Number,  // a spin box over the setting's range
    None,    // no control in the dialog (the launcher sets it)
};

// The field of DisplaySettings a setting fills: a switch fills a bool (any
// integer but 0 is on), a number an int clamped to the setting's range.
// None for a setting the display does not take, or takes as a stick's
// deadzone (the console table names those rows).
using SettingField = std::variant<std::monostate, bool DisplaySettings::*, int DisplaySettings::*>;

// Everything the program knows about one typed setting. The store takes the
// default from here, the settings snapshot the range it clamps to, and the
// settings dialog its control, box, caption and the range line under it.
// Ranges are inclusive and fit in int. The store itself checks no range: a
// hand-edited file may hold any integer, and the snapshot clamps it.
struct SettingDescriptor {
    std::string_view key;
    long long default_value;
    long long minimum;
    long long maximum;
    DialogControl control;
    std::string_view group;  // title of the dialog box that holds the control
    std::string_view label;  // the control's caption
    std::string_view unit;   // after the range in the dialog, e.g. "ms"; may be empty
    std::string_view hint;   // what a value means, after the range; may be empty
    SettingField field = {};
};

// Every typed setting, in the order in which the settings file lists them:
// the program's own table, constant. A new setting is one more line in it
// (setting_table.cpp); code that a test runs with a setting of its own takes
// the table as a parameter, this one by default.
std::span<const SettingDescriptor> settingTable();

// The tables a reading of the settings follows: the program's own, unless a
// test passes a table of its own.
struct SettingTables {
    std::span<const SettingDescriptor> settings = settingTable();
    std::span<const common::ConsoleInfo> consoles = common::consoles();
};

// Whether a switch's stored value turns it on: any integer but 0. The display,
// the settings dialog and the launcher's counters box all read switches
// through this, so a hand-edited 2 means on everywhere.
constexpr bool switchIsOn(long long value) {
    return value != 0;
}

// The descriptor of `key`, or null for a key that is not a typed setting.
const SettingDescriptor* findSetting(std::string_view key,
                                     std::span<const SettingDescriptor> table = settingTable());

// The table's defaults, in its order: what the store is created with.
Settings programDefaults(std::span<const SettingDescriptor> table = settingTable());

// The integer under `key` in `settings` clamped to the key's range; the
// table's default when the key is absent or not an integer. 0 for a key
// that is not in the table.
int clampedSetting(const Settings& settings, std::string_view key,
                   std::span<const SettingDescriptor> table = settingTable());

// The settings the display takes from `settings`, each through its field,
// and each stick's deadzone through the two keys the console table names:
// switches on for any integer but 0, numbers clamped to their ranges, the
// table's default for an absent key.
DisplaySettings displaySettingsFrom(const Settings& settings, const SettingTables& tables = {});

// The dialog's line about a number setting, e.g. "0–255 steps; full tilt is 128".
std::string rangeText(const SettingDescriptor& setting);

}  // namespace ostrel::config
