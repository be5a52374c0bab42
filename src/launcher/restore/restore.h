#pragma once

#include <optional>
#include <string>
#include <vector>

#include "config/settings.h"
#include "skin/skin.h"

// Finding the last selection again among the launcher's rows. Every
// comparison is exact and case-sensitive, except the controller type's.
namespace ostrel::launcher {

// The controller box lists common::consoles() by label, in the table's
// order. The entry whose console name equals the saved `type` lower-cased;
// absent without `type` or without a match.
std::optional<int> findTypeIndex(const config::Settings& saved);

// The first of `rows` (the skin list's skins, in row order) that matches, in
// three passes: `skin_dir` and `skin`, then `skin_dir` alone, then `skin`
// alone. A pass runs only when its keys are saved. `skin_dir` is compared
// with Skin::savedDir() and then, for files of earlier versions, with rel_dir.
std::optional<int> findSkinRow(const std::vector<const skin::Skin*>& rows,
                               const config::Settings& saved);

// The same three passes over a skin's backgrounds with `background` and
// `background_image`.
std::optional<int> findBackgroundRow(const std::vector<skin::Background>& backgrounds,
                                     const config::Settings& saved);

// The saved text under `key`, absent when the file had no such key.
std::optional<std::string> savedText(const config::Settings& saved, const std::string& key);

}  // namespace ostrel::launcher
