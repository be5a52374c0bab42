#pragma once

#include <cstddef>
#include <optional>
#include <vector>

#include "skin/skin.h"

// The order in which the launcher lists a console's skins, and the skin a
// first start picks.
namespace ostrel::launcher {

// The listing order of `skins` (each with the index of the skins folder it
// came from in `folder_of`): the folders in their order, and within a folder
// by name as a person sorts them, so "Pad" comes before its twin "Pad 2x";
// same names by their folder. Returns indices into `skins`.
std::vector<std::size_t> listingOrder(const std::vector<const skin::Skin*>& skins,
                                      const std::vector<std::size_t>& folder_of);

// The first of `rows` with a background no larger than `width` x `height`
// (the screen's free area); nothing when none fits.
std::optional<int> firstFittingRow(const std::vector<const skin::Skin*>& rows, int width,
                                   int height);

}  // namespace ostrel::launcher
