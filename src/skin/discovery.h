#pragma once

#include <memory>
#include <string>
#include <vector>

#include "skin.h"

namespace ostrel::skin {

// The paths of every file named exactly "skin.xml" below `skins_dir`, in walk
// order: top-down, a directory's files before its subdirectories, each
// subdirectory walked completely before the next, entries in file-system
// order (unsorted), links to directories not followed, unreadable
// directories skipped. Empty when nothing is at `skins_dir`.
std::vector<std::string> findSkinFiles(const std::string& skins_dir);

// Walks program_dir + "/skins" top-down (a directory's files before its
// subdirectories, file-system order, directory symlinks not followed) and
// loads every file named exactly "skin.xml". Valid skins are returned in
// walk order; each is reported through debug. Text rendering (TTF_Init) must
// be initialised first, because counters open fonts.
// The paths of every file named exactly "skin.xml" below `skins_dir`, in the
// order of that walk.
std::vector<std::string> findSkinFiles(const std::string& skins_dir);

std::vector<std::unique_ptr<Skin>> discoverSkins(const std::string& program_dir);

}  // namespace ostrel::skin
