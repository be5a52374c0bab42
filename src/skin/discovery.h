#pragma once

#include <memory>
#include <string>
#include <vector>

#include "skin.h"

namespace ostrel::skin {

// Walks program_dir + "/skins" top-down (a directory's files before its
// subdirectories, file-system order, directory symlinks not followed) and
// loads every file named exactly "skin.xml". Valid skins are returned in
// walk order; each is reported through debug. Text rendering (TTF_Init) must
// be initialised first, because counters open fonts.
std::vector<std::unique_ptr<Skin>> discoverSkins(const std::string& program_dir);

}  // namespace ostrel::skin
