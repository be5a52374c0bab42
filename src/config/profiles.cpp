/*
 * Creates, locates and lists the folders that keep separate sets of settings. Creation checks the
 * name, then claims the folder, then copies the settings into it, so a failed copy has to take the
 * claimed folder away again. Listing applies the same name check as creation and leaves out
 * folders that creation would refuse.
 */
#include "profiles.h"

#include <algorithm>
#include <filesystem>

#include "atomic_file.h"
#include "text_file.h"

namespace ostrel::config {

namespace fs = std::filesystem;

namespace {

// Plain ASCII ranges keep the answer independent of the locale. '.' and '/' fall outside them, so
// ".." and paths are refused.
bool allowedInName(char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '-' ||
           c == '_';
}

}  // namespace

common::Result<> checkProfileName(std::string_view name) {
    const bool fits = !name.empty() && name.size() <= MAX_PROFILE_NAME_LENGTH &&
                      std::all_of(name.begin(), name.end(), allowedInName);
    if (fits) return {};
    return {"a profile name is 1 to 32 letters (A-Z, a-z), digits, '-' or '_', not \"" +
            std::string(name) + "\""};
}

// Joins without checking: an absolute `name` would replace `profiles_folder` altogether, so names
// go through checkProfileName first.
std::string profileFolder(const std::string& profiles_folder, const std::string& name) {
    return (fs::path(profiles_folder) / name).string();
}

std::vector<std::string> listProfiles(const std::string& profiles_folder) {
    std::vector<std::string> names;
    std::error_code error;
    // A folder that cannot be opened sets `error` and yields no entries, hence the empty list.
    for (const fs::directory_entry& entry : fs::directory_iterator(profiles_folder, error)) {
        std::error_code entry_error;
        const std::string name = entry.path().filename().string();
        if (entry.is_directory(entry_error) && checkProfileName(name).ok()) {
            names.push_back(name);
        }
    }
    std::sort(names.begin(), names.end());
    return names;
}

common::Result<> createProfile(const std::string& profiles_folder, const std::string& name,
                               const std::string& source_config) {
    if (common::Result<> checked = checkProfileName(name); !checked.ok()) return checked;
    const std::string folder = profileFolder(profiles_folder, name);
    std::error_code error;
    fs::create_directories(profiles_folder, error);
    // create_directory reports an existing folder as "not created", which
    // keeps two makers of the same name from sharing it.
    if (!fs::create_directory(folder, error)) {
        if (error) return {"Cannot make " + folder + ": " + error.message()};
        return {"Profile " + name + " exists already"};
    }
    const FileRead source = readSettingsFile(source_config);
    // With no source file the new folder stays empty and creation still succeeds.
    if (source.status == FileRead::Status::Missing) return {};
    if (source.status != FileRead::Status::Read) {
        // Nothing has been written yet, so removing the empty folder is enough and frees the name.
        fs::remove(folder, error);
        return {"Cannot copy the settings of " + source_config +
                (source.error.empty() ? "" : ": " + source.error)};
    }
    common::Result<> copied =
        replaceFileContent((fs::path(folder) / "config.txt").string(), source.text);
    // Unlike above, the failed write may have left something inside, so the folder goes with its
    // contents.
    if (!copied.ok()) fs::remove_all(folder, error);
    return copied;
}

}  // namespace ostrel::config
