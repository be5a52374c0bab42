#include "setting_table.h"

#include <algorithm>
#include <array>
#include <vector>

#include "selection_keys.h"

namespace ostrel::config {

namespace {

using enum DialogControl;

// Stick deadzones are in the adapter's stick steps: a stick at full tilt is
// 128 steps from its centre, so a deadzone above 128 holds the stick centred.
constexpr std::array BUILT_IN_SETTINGS = {
    // clang-format off
    //                key                    default  min   max    control  dialog box                   caption                   unit      hint                field
    SettingDescriptor{"n64_dz_en",           0,       0,    1,     Switch, "N64 Stick Deadzone",        "Enabled: ",              "",       "",                 &DisplaySettings::n64_dz_en},
    SettingDescriptor{"n64_dz",              8,       0,    255,   Number, "N64 Stick Deadzone",        "Deadzone: ",             "steps",  "full tilt is 128", &DisplaySettings::n64_dz},
    SettingDescriptor{"gc_dz_en",            0,       0,    1,     Switch, "GameCube Stick Deadzone",   "Enabled: ",              "",       "",                 &DisplaySettings::gc_dz_en},
    SettingDescriptor{"gc_dz",               10,      0,    255,   Number, "GameCube Stick Deadzone",   "Deadzone: ",             "steps",  "full tilt is 128", &DisplaySettings::gc_dz},
    SettingDescriptor{"gc_c_dz_en",          0,       0,    1,     Switch, "GameCube C-Stick Deadzone", "Enabled: ",              "",       "",                 &DisplaySettings::gc_c_dz_en},
    SettingDescriptor{"gc_c_dz",             10,      0,    255,   Number, "GameCube C-Stick Deadzone", "Deadzone: ",             "steps",  "full tilt is 128", &DisplaySettings::gc_c_dz},
    SettingDescriptor{"show_menu",           1,       0,    1,     Switch, "Adapter Menu",              "Show If Open: ",         "",       "",                 &DisplaySettings::show_menu},
    SettingDescriptor{"menu_font_size",      16,      10,   30,    Number, "Adapter Menu",              "Font Size: ",            "points", "",                 &DisplaySettings::menu_font_size},
    SettingDescriptor{selection_key::SHOW_COUNTERS, 1,       0,    1,     None,   "",                          "",                       "",       "",                 &DisplaySettings::show_counters},
    SettingDescriptor{"display_delay_ms",    0,       0,    5000,  Number, "Display",                   "Display delay (ms):",    "ms",     "",                 &DisplaySettings::display_delay_ms},
    SettingDescriptor{"browser_source_port", 0,       0,    65535, Number, "Browser Source",            "Browser source port:",   "",       "0 is off",         {}},
    SettingDescriptor{"reload_skins",        1,       0,    1,     Switch, "Display",                   "Reload skins when saved: ", "",    "",                 &DisplaySettings::reload_skins},
    // clang-format on
};

constexpr std::size_t TABLE_ROOM = BUILT_IN_SETTINGS.size() + 8;

// Its room is reserved once, so that adding a setting never moves the
// descriptors that callers hold pointers to.
std::vector<SettingDescriptor>& table() {
    static std::vector<SettingDescriptor> settings = [] {
        std::vector<SettingDescriptor> built_in;
        built_in.reserve(TABLE_ROOM);
        built_in.assign(BUILT_IN_SETTINGS.begin(), BUILT_IN_SETTINGS.end());
        return built_in;
    }();
    return settings;
}

bool isOn(const Settings& settings, const SettingDescriptor& setting) {
    return switchIsOn(settings.integer(std::string(setting.key), setting.default_value));
}

int clamped(const Settings& settings, const SettingDescriptor& setting) {
    const long long value = settings.integer(std::string(setting.key), setting.default_value);
    return static_cast<int>(std::clamp(value, setting.minimum, setting.maximum));
}

}  // namespace

AddedSetting::AddedSetting(const SettingDescriptor& setting) {
    if (table().size() >= TABLE_ROOM || findSetting(setting.key)) return;
    table().push_back(setting);
    added_ = true;
    key_ = setting.key;
}

AddedSetting::~AddedSetting() {
    if (!added_) return;
    std::erase_if(table(), [this](const SettingDescriptor& s) { return s.key == key_; });
}

std::span<const SettingDescriptor> settingTable() {
    return table();
}

const SettingDescriptor* findSetting(std::string_view key) {
    const auto& settings = table();
    const auto found = std::find_if(settings.begin(), settings.end(),
                                    [&](const SettingDescriptor& s) { return s.key == key; });
    return found == settings.end() ? nullptr : &*found;
}

Settings programDefaults() {
    Settings defaults;
    for (const SettingDescriptor& setting : table()) {
        defaults.set(std::string(setting.key), setting.default_value);
    }
    return defaults;
}

int clampedSetting(const Settings& settings, std::string_view key) {
    const SettingDescriptor* setting = findSetting(key);
    return setting ? clamped(settings, *setting) : 0;
}

namespace {

// A hand-edited file may hold any integer: the display computes with these
// in int (a font size of INT_MIN would overflow the overlay's line spacing,
// 999 would fill it), so every number is clamped to its range.
void fillFields(DisplaySettings& display, const Settings& settings) {
    for (const SettingDescriptor& setting : table()) {
        if (const auto* flag = std::get_if<bool DisplaySettings::*>(&setting.field)) {
            display.** flag = isOn(settings, setting);
        } else if (const auto* number = std::get_if<int DisplaySettings::*>(&setting.field)) {
            display.** number = clamped(settings, setting);
        }
    }
}

}  // namespace

DisplaySettings::DisplaySettings() {
    fillFields(*this, Settings());
}

DisplaySettings displaySettingsFrom(const Settings& settings) {
    DisplaySettings display;
    fillFields(display, settings);
    return display;
}

std::string rangeText(const SettingDescriptor& setting) {
    std::string text = std::to_string(setting.minimum) + "\u2013" + std::to_string(setting.maximum);
    if (!setting.unit.empty()) text.append(" ").append(setting.unit);
    if (!setting.hint.empty()) text.append("; ").append(setting.hint);
    return text;
}

}  // namespace ostrel::config
