#pragma once

#include <cstddef>
#include <vector>

#include "display_list.h"

// The items of the elements that show what the hands are doing: a history's
// rows (a frame count and the inputs, as two text items each), readouts
// (text items) and stick trails (line items).
namespace ostrel::display {

// How wide a trail's line is drawn, in background pixels.
inline constexpr float TRAIL_WIDTH = 2.0f;

// Renders what changed of the histories, readouts and trails shown on
// `background`: row and readout texts, and the trails' lines.
void prepareLiveElements(skin::Skin& skin, const skin::Background& background,
                         const DisplaySettings& settings);

// Appends their items to `list` from item `count` on. A history gives two
// items for each of its rows, shown or not, so that the list keeps its
// length while rows come and go.
void addLiveItems(DisplayList& list, std::size_t& count, const skin::Skin& skin,
                  const std::string& background_name);

// A trail's points, oldest first, in background pixels with its box at
// (origin_x, origin_y), and each segment's opacity from faint to opaque.
void trailLine(const skin::Trail& trail, float origin_x, float origin_y,
               std::vector<LinePoint>& points, std::vector<Uint8>& alphas);

// The next item of a list being rebuilt (display_list.cpp).
DisplayItem& nextItem(DisplayList& list, std::size_t& count);

}  // namespace ostrel::display
