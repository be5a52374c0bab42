#pragma once

#include <SDL.h>

#include <optional>
#include <vector>

#include "common/sdl_handles.h"
#include "composed_picture.h"
#include "display_list.h"
#include "skin/skin.h"

// Composition of one frame: the skin's current state drawn over its
// background at the background image's own size (background pixels).
namespace ostrel::display {

// An opaque frame in common::FRAME_PIXEL_FORMAT, the background's size,
// with every enabled element drawn in skin order. `recycled`, when it has
// that size and format, is painted over instead of allocating a new frame.
// Applies the deadzones to the sticks' stored values in place. Counters are
// rendered anew and drawn only when settings.show_counters is on. Null only
// if SDL cannot allocate.
common::SurfacePtr composeFrame(skin::Skin& skin, const skin::Background& background,
                                const DisplaySettings& settings,
                                common::SurfacePtr recycled = nullptr);

// The frame that a display list describes.
common::SurfacePtr composeFrame(const DisplayList& list, common::SurfacePtr recycled = nullptr);

// Composes the skin's state into `composed`; returns the areas of the
// frame that changed, or nothing when all of it was painted.
std::optional<std::vector<SDL_Rect>> composeChanges(skin::Skin& skin,
                                                    const skin::Background& background,
                                                    const DisplaySettings& settings,
                                                    ComposedPicture& composed);

// The part of an analog's image that its level uncovers: `source` in image
// pixels, `destination` in frame pixels. Empty (w or h 0) at level 0.
struct RevealParts {
    SDL_Rect source;
    SDL_Rect destination;
};
RevealParts analogReveal(const skin::Analog& analog);

// Sets a stick's stored values to 0 where the console's deadzone covers
// them (magnitude at most the deadzone, boundary included).
void applyDeadzones(skin::Stick& stick, const common::ConsoleInfo& console,
                    const DisplaySettings& settings);

// The deadzone of the console's stick at `stick` in its entry, in stick
// steps: 0 when its setting is off or the stick has none.
int stickDeadzone(const common::ConsoleInfo& console, std::size_t stick,
                  const DisplaySettings& settings);

// Every stick's deadzone in the console table's order (see stickDeadzone).
std::vector<int> stickDeadzones(const common::ConsoleInfo& console,
                                const DisplaySettings& settings);

// Where a stick's image is drawn: its corner moved by value x range / 128,
// right for positive X and up for positive Y, each flipped by its reverse.
SDL_Point stickPosition(const skin::Stick& stick);

}  // namespace ostrel::display
