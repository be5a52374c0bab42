#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "common/console.h"
#include "skin.h"

namespace ostrel::skin {

// The paths of every file named exactly "skin.xml" below `skins_dir`, in walk
// order: top-down, a directory's files before its subdirectories, each
// subdirectory walked completely before the next, entries in file-system
// order (unsorted), links to directories not followed, unreadable
// directories skipped. Empty when nothing is at `skins_dir`.
std::vector<std::string> findSkinFiles(const std::string& skins_dir);

// The same walk, giving every file (anything that is not a directory once
// links are followed) whose name `wanted` accepts.
using FileNameFilter = std::function<bool(const std::string& file_name)>;
std::vector<std::string> findFiles(const std::string& skins_dir, const FileNameFilter& wanted);

// Walks program_dir + "/skins" as findSkinFiles does and loads every skin
// found. Valid skins are returned in walk order; each skin is named in a
// debug line on `output`, and the loader's warnings are printed there. Text
// rendering (TTF_Init) must be initialised first, because counters open
// fonts.
std::vector<std::unique_ptr<Skin>> discoverSkins(const std::string& program_dir,
                                                 const common::Output& output);

// A skin.xml found that does not load as a skin, and what the loader said
// of it (each as diagnosticText gives it).
struct FailedSkin {
    std::string path;
    std::vector<std::string> messages;
};

// The same, and every skin.xml that did not load is added to `failed`.
std::vector<std::unique_ptr<Skin>> discoverSkins(const std::string& program_dir,
                                                 const common::Output& output,
                                                 std::vector<FailedSkin>& failed);

// discoverSkins over each of `skin_roots` in turn (the bundled root first),
// every skin marked with the folder it came from.
std::vector<std::unique_ptr<Skin>> discoverSkinsIn(const std::vector<std::string>& skin_roots,
                                                   const common::Output& output);

// The same, and every skin.xml that did not load is added to `failed`.
std::vector<std::unique_ptr<Skin>> discoverSkinsIn(const std::vector<std::string>& skin_roots,
                                                   const common::Output& output,
                                                   std::vector<FailedSkin>& failed);

}  // namespace ostrel::skin
