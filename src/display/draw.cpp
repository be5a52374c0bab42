/*
 * Repaints the window surface from the composed frame by one of two routes. draw() first updates
 * the composition when asked and learns which areas changed. If the window already shows the bare
 * picture at full size, just those areas are copied; otherwise the whole picture is painted and
 * the layers go over it in order. window_shows_picture_only carries the outcome of a full paint to
 * later calls, where it helps decide the route.
 */
#include "draw.h"

#include <utility>
#include <vector>

#include "composition.h"
#include "overlay.h"
#include "right_click_menu.h"
#include "scaling.h"
#include "window_notes.h"

namespace ostrel::display {

namespace {

SDL_Point pictureSize(const DrawContext& context) {
    const DisplayState& state = context.state;
    return scaledSize(context.background.width, context.background.height, state.window_width,
                      state.window_height);
}

void showPicture(DrawContext& context) {
    DisplayState& state = context.state;
    showFrame(state.composed.frames.at(pictureSize(context)), context.background,
              state.gameDisplay);
}

bool hasLayers(const DisplayState& state, const WindowLayers& layers) {
    return layers.dimmed || !layers.status_line.empty() || state.rcm_open || layers.overlay;
}

// Only the changed areas of the frame go to the window when it showed the
// previous picture unscaled and nothing is drawn over the new one.
bool copiesAreasOnly(const DrawContext& context, const WindowLayers& layers) {
    const DisplayState& state = context.state;
    const SDL_Surface* frame = state.composed.frames.full();
    // A layer drawn earlier would survive outside the changed areas, so having no layers now is
    // not enough: the window must already hold the bare picture.
    if (layers.whole_window || !state.window_shows_picture_only || !frame) return false;
    if (hasLayers(state, layers)) return false;
    const SDL_Point size = pictureSize(context);
    return size.x == frame->w && size.y == frame->h;
}

// Copies the areas into the window; returns the rectangle around them all.
SDL_Rect copyAreas(DisplayState& state, const std::vector<SDL_Rect>& areas) {
    SDL_Rect around{0, 0, 0, 0};
    for (const SDL_Rect& area : areas) {
        SDL_Rect source = area;
        SDL_Rect destination = area;
        SDL_BlitSurface(state.composed.frames.full(), &source, state.gameDisplay, &destination);
        // The union with an empty rectangle is the other one, so the origin is not drawn in: 5x5
        // at (10,10) and 10x10 at (30,20) give 30x20 at (10,10).
        SDL_UnionRect(&around, &area, &around);
    }
    return around;
}

}  // namespace

WindowChange draw(DrawContext& context, const WindowLayers& layers) {
    DisplayState& state = context.state;
    std::optional<std::vector<SDL_Rect>> areas;
    if (layers.compose) {
        areas = composeChanges(context.skin, context.background, context.settings, state.composed);
    }
    SDL_Surface* window = state.gameDisplay;
    // Checked after composing, so the composition stays current even without a window surface.
    if (!window) return std::nullopt;
    if (areas && copiesAreasOnly(context, layers)) return copyAreas(state, *areas);
    showPicture(context);
    if (layers.dimmed) dimSurface(window);
    if (!layers.status_line.empty()) drawStatusLine(state.font.get(), layers.status_line, window);
    if (state.rcm_open) drawRightClickMenu(state, window);
    if (layers.overlay) drawMenuOverlay(state, *layers.overlay, context.settings, window);
    // The area route returns before this and needs no update, since it runs only while the flag is
    // true.
    state.window_shows_picture_only = !hasLayers(state, layers);
    return std::nullopt;
}

}  // namespace ostrel::display
