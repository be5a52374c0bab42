/*
 * Rasterises the canvas calls into a 32-bit RGBA surface in memory. Fractional positions are
 * turned into whole pixels here, and boxes, lines, curves and marks all end in fill(), while text
 * is rendered by SDL_ttf and blitted on top. Later calls paint over earlier ones, so the caller's
 * order decides what stays visible.
 */
#include "png_canvas.h"

#include <SDL_ttf.h>

#include <algorithm>
#include <cmath>

#include "record/render/png_encoder.h"

namespace ostrel::practice {

namespace {

constexpr int FONT_POINTS = 9;

int whole(double value) {
    return static_cast<int>(std::lround(value));
}

}  // namespace

common::Result<std::unique_ptr<PngCanvas>> PngCanvas::create(int width, int height,
                                                             const std::string& font_path) {
    common::SurfacePtr surface(
        SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_RGBA32));
    if (!surface) return {.error = SDL_GetError()};
    // The constructor is private, so std::make_unique could not reach it.
    return common::success(
        std::unique_ptr<PngCanvas>(new PngCanvas(std::move(surface), font_path)));
}

PngCanvas::PngCanvas(common::SurfacePtr surface, const std::string& font_path)
    : surface_(std::move(surface)),
      font_(TTF_WasInit() ? TTF_OpenFont(font_path.c_str(), FONT_POINTS) : nullptr) {}

// Pixels [left, right) x [top, bottom), clipped to the surface.
void PngCanvas::fill(int left, int top, int right, int bottom, Colour colour) {
    const SDL_Rect rect{left, top, right - left, bottom - top};
    SDL_FillRect(surface_.get(), &rect,
                 SDL_MapRGBA(surface_->format, colour.r, colour.g, colour.b, 255));
}

// At least one pixel wide, so a press shorter than a pixel still shows.
void PngCanvas::box(double x, double y, double width, double height, Colour colour,
                    std::string_view, std::string_view) {
    // The edges are rounded, not the width, so boxes that share an edge meet without a gap: 3.4 to
    // 6.6 fills columns 3 to 6. At x = 10, width 0.3, both edges round to 10 and the right one is
    // pushed to 11.
    const int left = whole(x);
    const int right = std::max(left + 1, whole(x + width));
    fill(left, whole(y), right, std::max(whole(y) + 1, whole(y + height)), colour);
}

void PngCanvas::verticalLine(double x, double top, double bottom, Colour colour, std::string_view) {
    // Takes the pixel that contains x: 10.7 lies in column 10, where rounding would give 11.
    const int at = static_cast<int>(std::floor(x));
    fill(at, whole(top), at + 1, whole(bottom), colour);
}

void PngCanvas::horizontalLine(double left, double right, double y, Colour colour,
                               std::string_view) {
    const int at = static_cast<int>(std::floor(y));
    fill(whole(left), at, whole(right), at + 1, colour);
}

// Column by column: each column gets the run of rows the line crosses in it.
void PngCanvas::segment(Point from, Point to, Colour colour) {
    const int first = whole(from.x);
    const int last = std::max(first, whole(to.x));
    const double slope = last > first ? (to.y - from.y) / (to.x - from.x) : 0;
    for (int column = first; column <= last; ++column) {
        // A column spans half a pixel either side of its centre, clamped so the line does not run
        // past its ends. From (0, 0) to (2, 8) the columns get rows 0-2, 2-6 and 6-8, which join
        // up. std::clamp needs from.x no greater than to.x, hence the rule that x never decreases.
        const double t0 = std::clamp(column - 0.5, from.x, to.x);
        const double t1 = std::clamp(column + 0.5, from.x, to.x);
        double y0 = from.y + (t0 - from.x) * slope;
        double y1 = from.y + (t1 - from.x) * slope;
        // Within a single column the slope is 0 and would lose the rise, so the run goes from end
        // to end.
        if (last == first) {
            y0 = from.y;
            y1 = to.y;
        }
        const int top = whole(std::min(y0, y1));
        const int bottom = whole(std::max(y0, y1)) + 1;
        fill(column, top, column + 1, bottom, colour);
    }
}

void PngCanvas::curve(std::span<const Point> points, Colour colour, std::string_view) {
    for (std::size_t i = 1; i < points.size(); ++i) segment(points[i - 1], points[i], colour);
    // The loop needs two points; a lone one becomes a single pixel.
    if (points.size() == 1) segment(points[0], points[0], colour);
}

void PngCanvas::mark(double x, double y, Colour colour) {
    // Rows 7, 5, 3 and 1 pixels wide, the tip lying just above y.
    for (int row = 0; row < 4; ++row) {
        fill(whole(x) - 3 + row, whole(y) - 4 + row, whole(x) + 4 - row, whole(y) - 3 + row,
             colour);
    }
}

void PngCanvas::text(double x, double baseline_y, std::string_view text, Colour colour,
                     TextAnchor anchor) {
    if (!font_ || text.empty()) return;
    // SDL_ttf wants a null-terminated string, which a string_view does not promise.
    const std::string owned(text);
    common::SurfacePtr rendered(TTF_RenderUTF8_Blended(
        font_.get(), owned.c_str(), SDL_Color{colour.r, colour.g, colour.b, 255}));
    if (!rendered) return;
    int left = whole(x);
    if (anchor == TextAnchor::middle) left -= rendered->w / 2;
    if (anchor == TextAnchor::end) left -= rendered->w;
    // The rendered text starts one ascent above its baseline. The rect is not const because SDL
    // writes the clipped area back into it.
    SDL_Rect where{left, whole(baseline_y) - TTF_FontAscent(font_.get()), rendered->w, rendered->h};
    SDL_BlitSurface(rendered.get(), nullptr, surface_.get(), &where);
}

common::Result<std::string> PngCanvas::encoded() const {
    return record::encodePng(static_cast<const std::uint8_t*>(surface_->pixels), surface_->w,
                             surface_->h, surface_->pitch);
}

}  // namespace ostrel::practice
