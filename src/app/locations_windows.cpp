#include <windows.h>

#include <QStandardPaths>
#include <cstdlib>
#include <filesystem>

#include "common/utf8_path.h"
#include "locations.h"

// How the installer and this file agree: the installer writes an empty file
// named "installed" beside ostrel.exe (and the uninstaller removes it); the
// zip carries none. A per-user install under %LOCALAPPDATA%\Programs\Ostrel
// is writable by its user, so writability alone cannot tell it from an
// unpacked zip; a folder the user may not write (Program Files) still counts
// as installed, as on Linux.
namespace ostrel::app {

namespace fs = std::filesystem;

namespace {

constexpr const char* INSTALLED_MARKER = "installed";
constexpr const char* SIMULATOR = "ostrel-adapter-sim.exe";
constexpr const char* FOLDER = "Ostrel";

std::string variable(const wchar_t* name) {
    const wchar_t* value = _wgetenv(name);
    return value ? common::utf8Text(fs::path(value)) : std::string();
}

// Forward slashes, as every other path the program writes to config.txt.
std::string joined(const std::string& folder, const std::string& name) {
    return common::utf8Text((common::utf8Path(folder) / common::utf8Path(name)).generic_u8string());
}

bool exists(const std::string& path) {
    std::error_code error;
    return fs::exists(common::utf8Path(path), error);
}

// Asks by trying: permissions on Windows live in ACLs that no mode bit shows.
bool writableByUs(const std::string& folder) {
    const fs::path probe = common::utf8Path(folder) / ".ostrel-write-test";
    HANDLE file = CreateFileW(probe.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW,
                              FILE_ATTRIBUTE_TEMPORARY | FILE_FLAG_DELETE_ON_CLOSE, nullptr);
    if (file == INVALID_HANDLE_VALUE) return GetLastError() == ERROR_FILE_EXISTS;
    CloseHandle(file);
    return true;
}

}  // namespace

Environment Environment::current() {
    Environment environment;
    environment.home = variable(L"USERPROFILE");
    environment.appdata = variable(L"APPDATA");
    environment.videos =
        QStandardPaths::writableLocation(QStandardPaths::MoviesLocation).toStdString();
    return environment;
}

Locations findLocations(const std::string& program_dir, const Environment& environment) {
    Locations locations;
    locations.installed =
        exists(joined(program_dir, INSTALLED_MARKER)) || !writableByUs(program_dir);
    locations.resource_dir = program_dir;
    locations.font_file = joined(program_dir, "font.ttf");
    locations.simulator = joined(program_dir, SIMULATOR);
    if (!locations.installed) {
        locations.config_file = joined(program_dir, "config.txt");
        locations.recordings_dir = joined(program_dir, "recordings");
        locations.skin_roots = {program_dir};
        locations.profiles_folder = joined(program_dir, "profiles");
        return locations;
    }
    const std::string settings = joined(environment.appdata, FOLDER);
    const std::string videos =
        environment.videos.empty() ? joined(environment.home, "Videos") : environment.videos;
    locations.config_file = joined(settings, "config.txt");
    locations.profiles_folder = joined(settings, "profiles");
    locations.skin_roots = {program_dir, settings};
    locations.recordings_dir = joined(videos, FOLDER);
    locations.doc_dir = program_dir;
    return locations;
}

}  // namespace ostrel::app
