#include "setting_table.h"

#include <algorithm>
#include <array>

namespace ostrel::config {

namespace {

using enum SettingControl;

// Stick deadzones are in the adapter's stick steps: a stick at full tilt is
// 128 steps from its centre, so a deadzone above 128 holds the stick centred.
constexpr std::array SETTINGS = {
    // clang-format off
    //                key                    default  min   max    control  dialog box                   caption                   unit      hint
    SettingDescriptor{"n64_dz_en",           0,       0,    1,     Switch, "N64 Stick Deadzone",        "Enabled: ",              "",       ""},
    SettingDescriptor{"n64_dz",              8,       0,    255,   Number, "N64 Stick Deadzone",        "Deadzone: ",             "steps",  "full tilt is 128"},
    SettingDescriptor{"gc_dz_en",            0,       0,    1,     Switch, "GameCube Stick Deadzone",   "Enabled: ",              "",       ""},
    SettingDescriptor{"gc_dz",               10,      0,    255,   Number, "GameCube Stick Deadzone",   "Deadzone: ",             "steps",  "full tilt is 128"},
    SettingDescriptor{"gc_c_dz_en",          0,       0,    1,     Switch, "GameCube C-Stick Deadzone", "Enabled: ",              "",       ""},
    SettingDescriptor{"gc_c_dz",             10,      0,    255,   Number, "GameCube C-Stick Deadzone", "Deadzone: ",             "steps",  "full tilt is 128"},
    SettingDescriptor{"show_menu",           1,       0,    1,     Switch, "Adapter Menu",              "Show If Open: ",         "",       ""},
    SettingDescriptor{"menu_font_size",      16,      10,   30,    Number, "Adapter Menu",              "Font Size: ",            "points", ""},
    SettingDescriptor{"show_counters",       1,       0,    1,     None,   "",                          "",                       "",       ""},
    SettingDescriptor{"display_delay_ms",    0,       0,    5000,  Number, "Display",                   "Display delay (ms):",    "ms",     ""},
    SettingDescriptor{"browser_source_port", 0,       0,    65535, Number, "Browser Source",            "Browser source port:",   "",       "0 is off"},
    SettingDescriptor{"reload_skins",        1,       0,    1,     Switch, "Display",                   "Reload skins when saved: ", "",     ""},
    // clang-format on
};

}  // namespace

std::span<const SettingDescriptor> settingTable() {
    return SETTINGS;
}

const SettingDescriptor* findSetting(std::string_view key) {
    const auto found = std::find_if(SETTINGS.begin(), SETTINGS.end(),
                                    [&](const SettingDescriptor& s) { return s.key == key; });
    return found == SETTINGS.end() ? nullptr : &*found;
}

Settings programDefaults() {
    Settings defaults;
    for (const SettingDescriptor& setting : SETTINGS) {
        defaults.set(std::string(setting.key), setting.default_value);
    }
    return defaults;
}

int clampedSetting(const Settings& settings, std::string_view key) {
    const SettingDescriptor* setting = findSetting(key);
    if (!setting) return 0;
    const long long value = settings.integer(std::string(key), setting->default_value);
    return static_cast<int>(std::clamp(value, setting->minimum, setting->maximum));
}

std::string rangeText(const SettingDescriptor& setting) {
    std::string text = std::to_string(setting.minimum) + "\u2013" + std::to_string(setting.maximum);
    if (!setting.unit.empty()) text.append(" ").append(setting.unit);
    if (!setting.hint.empty()) text.append("; ").append(setting.hint);
    return text;
}

}  // namespace ostrel::config
