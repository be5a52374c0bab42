#pragma once

#include <initializer_list>
#include <string>
#include <utility>

#include "config/setting_table.h"
#include "config/settings.h"

namespace ostrel::testing {

// The typed lines of a settings file as a save writes them: every setting of
// the table in its order at its default, except the `changed` ones, which
// keep their place and show their own text. Built from the table, so a test
// that expects a whole file needs no change when a setting is added.
inline std::string defaultSettingsText(
    std::initializer_list<std::pair<std::string, config::Value>> changed = {}) {
    config::Settings settings = config::programDefaults();
    for (const auto& [key, value] : changed) settings.set(key, value);
    std::string text;
    for (const auto& [key, value] : settings.entries()) {
        text += key + "=" + config::valueText(value) + "\n";
    }
    return text;
}

}  // namespace ostrel::testing
