#include "draw.h"

#include "composition.h"
#include "overlay.h"
#include "right_click_menu.h"
#include "scaling.h"

namespace ostrel::display {

namespace {

void composeIntoState(DrawContext& context) {
    DisplayState& state = context.state;
    const skin::Background& background = context.background;
    // At factor 1 the picture on show has the frame's size and is painted
    // over; otherwise the spare full-size frame is, and the old picture
    // becomes the spare for the scaling that follows.
    common::SurfacePtr previous = std::move(state.display);
    common::SurfacePtr recycled;
    if (fitsFrame(previous.get(), background.width, background.height)) {
        recycled = std::move(previous);
    } else {
        recycled = std::move(state.spare);
    }
    state.display = composeFrame(context.skin, background, context.settings, std::move(recycled));
    if (previous) state.spare = std::move(previous);
}

void scaleIntoWindow(DrawContext& context) {
    DisplayState& state = context.state;
    const SDL_Point size = scaledSize(context.background.width, context.background.height,
                                      state.window_width, state.window_height);
    // The scaled copy replaces the frame, so a forced repaint after a
    // resize rescales the previous picture until the next packet.
    scaleFrame(state.display, size, state.spare);
    showFrame(state.display.get(), context.background, state.gameDisplay);
}

}  // namespace

void draw(DrawContext& context, int force_redraw) {
    DisplayState& state = context.state;
    link::LinkState& link = context.link;
    // The first draw after the menu closed repaints once more to wipe it away.
    if (state.rcm_open || state.prev_rcm_open) force_redraw = 1;

    if (link.got_new_packet) composeIntoState(context);
    if (state.gameDisplay && (link.got_new_packet || force_redraw)) scaleIntoWindow(context);
    if (state.gameDisplay && state.rcm_open) drawRightClickMenu(state, state.gameDisplay);
    state.prev_rcm_open = state.rcm_open;

    if (state.gameDisplay && overlayWanted(link, context.settings)) {
        drawMenuOverlay(state, link, context.settings, state.gameDisplay);
    }
    link.got_new_packet = false;
}

}  // namespace ostrel::display
