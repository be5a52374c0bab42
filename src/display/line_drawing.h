#pragma once

#include <SDL.h>

#include <span>

#include "skin/elements.h"

// An anti-aliased line of our own, for the stick trails: the browser's
// canvas draws the same line from the same points.
namespace ostrel::display {

struct LinePoint {
    float x = 0;
    float y = 0;
    bool operator==(const LinePoint&) const = default;
};

// Draws the line through `points` (in the surface's pixels) into `surface`
// (IMAGE_PIXEL_FORMAT), `width` pixels wide with round ends, segment i at
// opacity alphas[i] / 255. Where segments overlap, the more opaque one
// shows, so the joints of a faint line do not darken. Pixels the line does
// not reach keep what they held.
void drawFadingLine(SDL_Surface* surface, std::span<const LinePoint> points,
                    std::span<const Uint8> alphas, skin::Colour colour, float width);

}  // namespace ostrel::display
