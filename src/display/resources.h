#pragma once

#include <string>

#include "common/console.h"
#include "common/sdl_handles.h"

// The display phase's own resource files. A file that is missing or cannot
// be read gives one warning line naming it and an absent result; the
// window opens without it. Warnings go to `output`.
namespace ostrel::display {

// Prints "Warning - Unable to load icon: <path> (<reason>)" on failure.
common::SurfacePtr loadIcon(const std::string& path, const common::Output& output);

// Prints "Warning - Unable to load font: <path> (<reason>)" on failure.
common::FontPtr loadFont(const std::string& path, int point_size, const common::Output& output);

}  // namespace ostrel::display
