#include "draw.h"

#include "composition.h"
#include "overlay.h"
#include "right_click_menu.h"
#include "scaling.h"
#include "window_notes.h"

namespace ostrel::display {

namespace {

void composeIntoState(DrawContext& context) {
    DisplayState& state = context.state;
    prepareFrame(context.skin, context.background, context.settings);
    buildDisplayList(context.skin, context.background, context.settings, state.picture);
    state.frames.compose([&state](common::SurfacePtr recycled) {
        return composeFrame(state.picture, std::move(recycled));
    });
}

void showPicture(DrawContext& context) {
    DisplayState& state = context.state;
    const SDL_Point size = scaledSize(context.background.width, context.background.height,
                                      state.window_width, state.window_height);
    showFrame(state.frames.at(size), context.background, state.gameDisplay);
}

}  // namespace

void draw(DrawContext& context, const WindowLayers& layers) {
    DisplayState& state = context.state;
    if (layers.compose) composeIntoState(context);
    SDL_Surface* window = state.gameDisplay;
    if (!window) return;
    showPicture(context);
    if (layers.dimmed) dimSurface(window);
    if (!layers.status_line.empty()) drawStatusLine(state.font.get(), layers.status_line, window);
    if (state.rcm_open) drawRightClickMenu(state, window);
    if (layers.overlay) drawMenuOverlay(state, *layers.overlay, context.settings, window);
}

}  // namespace ostrel::display
