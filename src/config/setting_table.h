#pragma once

#include <span>
#include <string_view>

#include "settings.h"

namespace ostrel::config {

// How the settings dialog edits a setting.
enum class SettingControl {
    Switch,  // a check box: 1 is on, 0 is off
    Number,  // a spin box over the setting's range
    None,    // no control in the dialog (the launcher sets it)
};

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
    SettingControl control;
    std::string_view group;  // title of the dialog box that holds the control
    std::string_view label;  // the control's caption
    std::string_view unit;   // after the range in the dialog, e.g. "ms"; may be empty
    std::string_view hint;   // what a value means, after the range; may be empty
};

// Every typed setting, in the order in which the settings file lists them.
// A new setting is one more line in this table (setting_table.cpp).
std::span<const SettingDescriptor> settingTable();

// The descriptor of `key`, or null for a key that is not a typed setting.
const SettingDescriptor* findSetting(std::string_view key);

// The table's defaults, in its order: what the store is created with.
Settings programDefaults();

// The integer under `key` in `settings` clamped to the key's range; the
// table's default when the key is absent or not an integer. 0 for a key
// that is not in the table.
int clampedSetting(const Settings& settings, std::string_view key);

// The dialog's line about a number setting, e.g. "0–255 steps; full tilt is 128".
std::string rangeText(const SettingDescriptor& setting);

}  // namespace ostrel::config
