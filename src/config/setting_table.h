#pragma once

#include <span>
#include <string_view>
#include <variant>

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
// None for a setting the display does not take.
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

// Every typed setting, in the order in which the settings file lists them.
// A new setting is one more line in this table (setting_table.cpp).
std::span<const SettingDescriptor> settingTable();

// A setting beyond the built-in ones, at the end of the table while this
// object lives: added before any store, snapshot or dialog reads the table.
// The tests add one to show that a setting needs nothing but its line. A
// setting whose key is taken is not added (added() says so).
class AddedSetting {
public:
    explicit AddedSetting(const SettingDescriptor& setting);
    ~AddedSetting();
    AddedSetting(const AddedSetting&) = delete;
    AddedSetting& operator=(const AddedSetting&) = delete;

    bool added() const { return added_; }

private:
    bool added_ = false;
    std::string_view key_;
};

// Whether a switch's stored value turns it on: any integer but 0. The display,
// the settings dialog and the launcher's counters box all read switches
// through this, so a hand-edited 2 means on everywhere.
constexpr bool switchIsOn(long long value) {
    return value != 0;
}

// The descriptor of `key`, or null for a key that is not a typed setting.
const SettingDescriptor* findSetting(std::string_view key);

// The table's defaults, in its order: what the store is created with.
Settings programDefaults();

// The integer under `key` in `settings` clamped to the key's range; the
// table's default when the key is absent or not an integer. 0 for a key
// that is not in the table.
int clampedSetting(const Settings& settings, std::string_view key);

// The settings the display takes from `settings`, each through its field:
// switches on for any integer but 0, numbers clamped to their ranges, the
// table's default for an absent key.
DisplaySettings displaySettingsFrom(const Settings& settings);

// The dialog's line about a number setting, e.g. "0–255 steps; full tilt is 128".
std::string rangeText(const SettingDescriptor& setting);

}  // namespace ostrel::config
