/*
 * Holds the table of typed settings and turns stored values into the values the display uses. A
 * lookup takes the stored integer or the row's default, then reads it as a switch or clamps it to
 * the row's range. Filling a DisplaySettings takes two passes: one over the rows that point at a
 * field, one over the console table, whose sticks name their deadzone rows by key. The constructor
 * runs the same passes on an empty store, so defaults and loaded values follow one path.
 */
#include "setting_table.h"

#include <algorithm>
#include <array>

#include "selection_keys.h"

namespace ostrel::config {

namespace {

using enum DialogControl;

// Stick deadzones are in the adapter's stick steps: a stick at full tilt is
// 128 steps from its centre, so a deadzone above 128 holds the stick centred.
constexpr std::array BUILT_IN_SETTINGS = {
    // clang-format off
    //                key                    default  min   max    control  dialog box                   caption                   unit      hint                field
    SettingDescriptor{"n64_dz_en",           0,       0,    1,     Switch, "N64 Stick Deadzone",        "Enabled: ",              "",       "",                 {}},
    SettingDescriptor{"n64_dz",              8,       0,    255,   Number, "N64 Stick Deadzone",        "Deadzone: ",             "steps",  "full tilt is 128", {}},
    SettingDescriptor{"gc_dz_en",            0,       0,    1,     Switch, "GameCube Stick Deadzone",   "Enabled: ",              "",       "",                 {}},
    SettingDescriptor{"gc_dz",               10,      0,    255,   Number, "GameCube Stick Deadzone",   "Deadzone: ",             "steps",  "full tilt is 128", {}},
    SettingDescriptor{"gc_c_dz_en",          0,       0,    1,     Switch, "GameCube C-Stick Deadzone", "Enabled: ",              "",       "",                 {}},
    SettingDescriptor{"gc_c_dz",             10,      0,    255,   Number, "GameCube C-Stick Deadzone", "Deadzone: ",             "steps",  "full tilt is 128", {}},
    SettingDescriptor{"show_menu",           1,       0,    1,     Switch, "Adapter Menu",              "Show If Open: ",         "",       "",                 &DisplaySettings::show_menu},
    SettingDescriptor{"menu_font_size",      16,      10,   30,    Number, "Adapter Menu",              "Font Size: ",            "points", "",                 &DisplaySettings::menu_font_size},
    SettingDescriptor{selection_key::SHOW_COUNTERS, 1,       0,    1,     None,   "",                          "",                       "",       "",                 &DisplaySettings::show_counters},
    SettingDescriptor{"display_delay_ms",    0,       0,    5000,  Number, "Display",                   "Display delay (ms):",    "ms",     "",                 &DisplaySettings::display_delay_ms},
    SettingDescriptor{"browser_source_port", 0,       0,    65535, Number, "Browser Source",            "Browser source port:",   "",       "0 is off",         {}},
    SettingDescriptor{"reload_skins",        1,       0,    1,     Switch, "Display",                   "Reload skins when saved: ", "",    "",                 &DisplaySettings::reload_skins},
    // clang-format on
};

// An absent key or a text value falls back to the row's default: without a stored show_menu the
// default 1 turns it on.
bool isOn(const Settings& settings, const SettingDescriptor& setting) {
    return switchIsOn(settings.integer(std::string(setting.key), setting.default_value));
}

// Clamping happens in long long, before the cast, so a huge stored number cannot wrap on its way
// to int. For menu_font_size (10 to 30), a stored 999 gives 30, a stored 3 gives 10 and an absent
// key gives 16.
int clamped(const Settings& settings, const SettingDescriptor& setting) {
    const long long value = settings.integer(std::string(setting.key), setting.default_value);
    return static_cast<int>(std::clamp(value, setting.minimum, setting.maximum));
}

}  // namespace

// The span views a constant array with static storage, so descriptors found in it stay valid for
// the whole run.
std::span<const SettingDescriptor> settingTable() {
    return BUILT_IN_SETTINGS;
}

// The result points into `table` and lives only as long as the table's storage. With duplicate
// keys the first row wins.
const SettingDescriptor* findSetting(std::string_view key,
                                     std::span<const SettingDescriptor> table) {
    const auto found = std::find_if(table.begin(), table.end(),
                                    [&](const SettingDescriptor& s) { return s.key == key; });
    return found == table.end() ? nullptr : &*found;
}

// Settings keeps insertion order, so walking the table in order also fixes the order of the
// entries. A key listed twice would keep its first place but take the later default.
Settings programDefaults(std::span<const SettingDescriptor> table) {
    Settings defaults;
    for (const SettingDescriptor& setting : table) {
        defaults.set(std::string(setting.key), setting.default_value);
    }
    return defaults;
}

// Works for rows without a display field too: a stored browser_source_port of 70000 gives 65535. A
// misspelt key gives 0, which looks the same as a stored 0.
int clampedSetting(const Settings& settings, std::string_view key,
                   std::span<const SettingDescriptor> table) {
    const SettingDescriptor* setting = findSetting(key, table);
    return setting ? clamped(settings, *setting) : 0;
}

namespace {

// A hand-edited file may hold any integer: the display computes with these
// in int (a font size of INT_MIN would overflow the overlay's line spacing,
// 999 would fill it), so every number is clamped to its range.
void fillFields(DisplaySettings& display, const Settings& settings,
                std::span<const SettingDescriptor> table) {
    for (const SettingDescriptor& setting : table) {
        // The type of the field pointer selects the conversion, not the row's `control`:
        // show_counters has no dialog control, yet is filled as a switch. Rows holding monostate
        // match neither branch and are skipped.
        if (const auto* flag = std::get_if<bool DisplaySettings::*>(&setting.field)) {
            // `flag` points at the pointer-to-member inside the variant, so `*flag` gives the
            // member pointer and `.*` applies it to `display`.
            display.** flag = isOn(settings, setting);
        } else if (const auto* number = std::get_if<int DisplaySettings::*>(&setting.field)) {
            display.** number = clamped(settings, setting);
        }
    }
}

// A stick whose console table entry names no deadzone, or names a key the
// settings table lacks, has none.
void fillDeadzones(DisplaySettings& display, const Settings& settings,
                   const SettingTables& tables) {
    for (const common::ConsoleInfo& console : tables.consoles) {
        for (std::size_t stick = 0; stick < console.sticks.size(); ++stick) {
            const common::StickBytes& bytes = console.sticks[stick];
            const SettingDescriptor* steps = findSetting(bytes.deadzone, tables.settings);
            const SettingDescriptor* enabled = findSetting(bytes.deadzone_switch, tables.settings);
            // Both rows must exist, since a deadzone needs its size and its switch. The test for
            // an empty name keeps a table row with an empty key from matching.
            if (bytes.deadzone.empty() || !steps || !enabled) continue;
            // The key is the stick's index in the console's own list, the same index that
            // deadzone() is asked for. A stored gc_dz_en of 1 and gc_dz of 300 give {true, 255}.
            display.stick_deadzones[{console.console, stick}] = {isOn(settings, *enabled),
                                                                 clamped(settings, *steps)};
        }
    }
}

void fill(DisplaySettings& display, const Settings& settings, const SettingTables& tables) {
    fillFields(display, settings, tables.settings);
    fillDeadzones(display, settings, tables);
}

}  // namespace

// Every lookup in the empty store misses and yields the row's default, which replaces the initial
// values in the class: menu_font_size goes from 0 to 16.
DisplaySettings::DisplaySettings() {
    fill(*this, Settings(), SettingTables{});
}

StickDeadzone DisplaySettings::deadzone(common::Console console, std::size_t stick) const {
    const auto found = stick_deadzones.find({console, stick});
    return found == stick_deadzones.end() ? StickDeadzone{} : found->second;
}

DisplaySettings displaySettingsFrom(const Settings& settings, const SettingTables& tables) {
    // Starts from the program's defaults, so fields and sticks that a smaller table in `tables`
    // does not cover keep those defaults.
    DisplaySettings display;
    fill(display, settings, tables);
    return display;
}

// Unit and hint bring their separators with them, so an empty one leaves no trace:
// browser_source_port gives "0–65535; 0 is off".
std::string rangeText(const SettingDescriptor& setting) {
    std::string text = std::to_string(setting.minimum) + "\u2013" + std::to_string(setting.maximum);
    if (!setting.unit.empty()) text.append(" ").append(setting.unit);
    if (!setting.hint.empty()) text.append("; ").append(setting.hint);
    return text;
}

}  // namespace ostrel::config
