#include <fcntl.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>

#include "locations.h"

namespace ostrel::app {

namespace fs = std::filesystem;

namespace {

// Found by fontconfig when the program was configured: the file that the
// system's DejaVu Sans Mono package installs.
constexpr const char* SYSTEM_FONT_FILE = OSTREL_SYSTEM_FONT;
// Beside the program in its build folder; in its helper folder when installed.
constexpr const char* SIMULATOR = "ostrel-adapter-sim";

// An installed copy's folders relative to its prefix, as the build installs
// them (GNUInstallDirs); an absolute one stays as the distribution chose it.
constexpr const char* INSTALL_BIN_DIR = OSTREL_INSTALL_BIN_DIR;
constexpr const char* INSTALL_DATA_DIR = OSTREL_INSTALL_DATA_DIR;
constexpr const char* INSTALL_DOC_DIR = OSTREL_INSTALL_DOC_DIR;
constexpr const char* INSTALL_HELPER_DIR = OSTREL_INSTALL_HELPER_DIR;

std::string variable(const char* name) {
    const char* value = std::getenv(name);
    return value ? value : "";
}

// The XDG base folder: the variable when it holds an absolute path (the
// directory rules say to ignore relative ones), else HOME/`fallback`.
fs::path baseFolder(const std::string& value, const std::string& home, const char* fallback) {
    if (!value.empty() && fs::path(value).is_absolute()) return value;
    return fs::path(home) / fallback;
}

// The prefix an installed program sits under: its folder less the bin
// folder's own depth.
fs::path installPrefix(const std::string& program_dir) {
    fs::path prefix(program_dir);
    for (const auto& part : fs::path(INSTALL_BIN_DIR).relative_path()) {
        if (!part.empty()) prefix = prefix.parent_path();
    }
    return prefix;
}

fs::path installedDataDir(const std::string& program_dir) {
    return installPrefix(program_dir) / INSTALL_DATA_DIR;
}

bool isDirectory(const fs::path& path) {
    std::error_code error;
    return fs::is_directory(path, error);
}

// Asked for the effective user, which is the one that would write.
bool writableByUs(const std::string& folder) {
    return ::faccessat(AT_FDCWD, folder.c_str(), W_OK, AT_EACCESS) == 0;
}

}  // namespace

Environment Environment::current() {
    return {variable("HOME"), variable("XDG_CONFIG_HOME"), variable("XDG_DATA_HOME")};
}

Locations findLocations(const std::string& program_dir, const Environment& environment) {
    const fs::path data_dir = installedDataDir(program_dir);
    const bool has_data_dir = isDirectory(data_dir);
    Locations locations;
    locations.installed = has_data_dir || !writableByUs(program_dir);
    if (!locations.installed) {
        locations.config_file = program_dir + "/config.txt";
        locations.resource_dir = program_dir;
        locations.font_file = program_dir + "/font.ttf";
        locations.simulator = program_dir + "/" + SIMULATOR;
        locations.recordings_dir = program_dir + "/recordings";
        locations.skin_roots = {program_dir};
        locations.profiles_folder = program_dir + "/profiles";
        return locations;
    }
    const std::string bundled = has_data_dir ? data_dir.lexically_normal().string() : program_dir;
    const fs::path config_home =
        baseFolder(environment.xdg_config_home, environment.home, ".config");
    const fs::path data_home =
        baseFolder(environment.xdg_data_home, environment.home, ".local/share");
    locations.config_file = (config_home / "ostrel" / "config.txt").string();
    locations.resource_dir = bundled;
    locations.font_file = program_dir + "/font.ttf";
    locations.simulator = program_dir + "/" + SIMULATOR;
    if (has_data_dir) {
        const fs::path prefix = installPrefix(program_dir);
        locations.font_file = SYSTEM_FONT_FILE;
        locations.simulator = (prefix / INSTALL_HELPER_DIR / SIMULATOR).lexically_normal().string();
        locations.doc_dir = (prefix / INSTALL_DOC_DIR).lexically_normal().string();
    }
    locations.skin_roots = {bundled, (data_home / "ostrel").string()};
    locations.recordings_dir = (data_home / "ostrel" / "recordings").string();
    locations.profiles_folder = (config_home / "ostrel" / "profiles").string();
    return locations;
}

}  // namespace ostrel::app
