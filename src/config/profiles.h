#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "common/result.h"

// Profiles: named sets of settings, each a folder below one profiles folder
// (`PROFILES/NAME/config.txt`), so that several copies of the program can run
// side by side without sharing a settings file.
namespace ostrel::config {

inline constexpr std::size_t MAX_PROFILE_NAME_LENGTH = 32;

// Whether `name` can name a profile: 1 to 32 ASCII letters, digits, '-' or
// '_'. Nothing else may reach a file name; the error says so.
common::Result<> checkProfileName(std::string_view name);

// The folder of profile `name` below `profiles_folder`.
std::string profileFolder(const std::string& profiles_folder, const std::string& name);

// The profiles that exist below `profiles_folder` (folders with a valid
// name), sorted; empty when the folder does not exist.
std::vector<std::string> listProfiles(const std::string& profiles_folder);

// Makes profile `name`, which must not exist yet, with a copy of the settings
// file `source_config` (none when that file does not exist, so that the new
// profile starts from the defaults). The error says why no profile was made.
common::Result<> createProfile(const std::string& profiles_folder, const std::string& name,
                               const std::string& source_config);

}  // namespace ostrel::config
