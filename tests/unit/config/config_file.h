#pragma once

#include <string>

#include "config/config.h"
#include "config/setting_table.h"
#include "support/default_settings.h"
#include "support/temp_dir.h"

namespace ostrel::testing {

// The built-in settings only: made before any test adds one to the table.
inline const std::string DEFAULT_LINES = defaultSettingsText();

// A config.txt of its own in a fresh folder.
struct ConfigFile {
    TempDir dir;
    config::Config cfg{dir.file("config.txt"), config::programDefaults()};

    void write(const std::string& content) const { dir.write("config.txt", content); }
    std::string content() const { return readFile(dir.file("config.txt")); }
};

}  // namespace ostrel::testing
