#include "locations.h"

#include <QStandardPaths>
#include <filesystem>

#include "config/profiles.h"

namespace ostrel::app {

namespace fs = std::filesystem;

// The profile's recordings sit in a folder named like its settings folder,
// next to where recordings go without a profile, wherever that is.
Locations withProfile(Locations locations, const std::string& name) {
    const fs::path folder = config::profileFolder(locations.profiles_folder, name);
    locations.profile = name;
    locations.config_file = (folder / "config.txt").string();
    const fs::path recordings_base = fs::path(locations.recordings_dir).parent_path();
    locations.recordings_dir = (recordings_base / "profiles" / name / "recordings").string();
    return locations;
}

std::string portClaimsFolder() {
    const QString runtime = QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation);
    if (runtime.isEmpty()) return {};
    return (fs::path(runtime.toStdString()) / "ostrel" / "ports").string();
}

void prepareConfigFolder(const std::string& config_file) {
    std::error_code ignored;
    fs::create_directories(fs::path(config_file).parent_path(), ignored);
}

}  // namespace ostrel::app
