#pragma once

#include <filesystem>

#include "scratch_skin.h"

// The bundled GameCube skin on its Practice background, as a player sees it:
// the controller with the input history, the stick trails and the readouts
// drawn live beside it. The copy differs from the bundled skin only where
// the harness reads the screen: the "a" counter is drawn as on the scratch
// skins, without antialiasing on a plain plate painted into the background
// where the bundled "a" and "start" counters were.
namespace ostrel::e2e {

// Copies the skin from `bundled_dir` (a program directory's skins/gamecube)
// into `skins_dir`; the layout's probe is a pixel of the "a" button's image
// whose colour differs from the background under it. Throws when the skin
// cannot be read or written, or no such pixel exists.
SkinLayout writePracticeSkin(const std::filesystem::path& skins_dir,
                             const std::filesystem::path& bundled_dir);

}  // namespace ostrel::e2e
