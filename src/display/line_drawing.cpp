/*
 * Draws a line through a row of points, with soft edges and one opacity per segment, straight into
 * 32-bit pixels. drawFadingLine() locks the surface and hands each pair of neighbouring points to
 * drawSegment(), which derives a pixel's alpha from its distance to the segment.
 */
#include "line_drawing.h"

#include <algorithm>
#include <cmath>

namespace ostrel::display {

namespace {

// Distance from (px, py) to the segment from a to b.
float segmentDistance(float px, float py, LinePoint a, LinePoint b) {
    const float dx = b.x - a.x;
    const float dy = b.y - a.y;
    const float length_squared = dx * dx + dy * dy;
    float t = 0;
    // A segment of zero length keeps t at 0, which avoids a division by zero and measures to the
    // point itself.
    if (length_squared > 0)
        t = std::clamp(((px - a.x) * dx + (py - a.y) * dy) / length_squared, 0.f, 1.f);
    return std::hypot(px - (a.x + t * dx), py - (a.y + t * dy));
}

// Both ends are included; last below first means no pixels, as for a segment wholly off the
// surface.
struct PixelSpan {
    int first = 0;
    int last = -1;
};

// From 10 to 4 with reach 2 and size 12 gives 2 to 11: the ends may come in either order.
PixelSpan spanOf(float from, float to, float reach, int size) {
    const int first = std::max(0, static_cast<int>(std::floor(std::min(from, to) - reach)));
    const int last = std::min(size - 1, static_cast<int>(std::ceil(std::max(from, to) + reach)));
    return {first, last};
}

void drawSegment(SDL_Surface* surface, LinePoint a, LinePoint b, Uint8 alpha, skin::Colour colour,
                 float half_width) {
    const SDL_PixelFormat* format = surface->format;
    const float reach = half_width + 1;
    const PixelSpan columns = spanOf(a.x, b.x, reach, surface->w);
    const PixelSpan rows = spanOf(a.y, b.y, reach, surface->h);
    for (int y = rows.first; y <= rows.last; ++y) {
        auto* row = reinterpret_cast<Uint32*>(static_cast<Uint8*>(surface->pixels) +
                                              static_cast<std::ptrdiff_t>(y) * surface->pitch);
        for (int x = columns.first; x <= columns.last; ++x) {
            // Coverage of the pixel by a line of that width, from its centre's distance.
            const float distance = segmentDistance(x + 0.5f, y + 0.5f, a, b);
            // With half_width 1, coverage is full up to distance 0.5, half at 1 and gone at 1.5;
            // half of alpha 200 is 100.
            const float coverage = std::clamp(half_width + 0.5f - distance, 0.f, 1.f);
            if (coverage <= 0) continue;
            const auto shown = static_cast<Uint8>(std::lround(coverage * alpha));
            Uint8 r = 0, g = 0, bl = 0, held = 0;
            SDL_GetRGBA(row[x], format, &r, &g, &bl, &held);
            // The higher alpha wins, so segments overlapping at a joint do not add up.
            if (shown <= held) continue;
            row[x] = SDL_MapRGBA(format, colour.r, colour.g, colour.b, shown);
        }
    }
}

}  // namespace

void drawFadingLine(SDL_Surface* surface, std::span<const LinePoint> points,
                    std::span<const Uint8> alphas, skin::Colour colour, float width) {
    if (!surface || points.size() < 2 || SDL_LockSurface(surface) != 0) return;
    // The size check above keeps this subtraction from wrapping; segments without an alpha are not
    // drawn.
    const std::size_t segments = std::min(points.size() - 1, alphas.size());
    for (std::size_t i = 0; i < segments; ++i) {
        drawSegment(surface, points[i], points[i + 1], alphas[i], colour, width / 2);
    }
    SDL_UnlockSurface(surface);
}

}  // namespace ostrel::display
