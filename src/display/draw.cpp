#include "draw.h"

#include "composition.h"
#include "overlay.h"
#include "right_click_menu.h"
#include "scaling.h"

namespace ostrel::display {

namespace {

void scaleIntoWindow(DrawContext& context) {
    DisplayState& state = context.state;
    const SDL_Point size = scaledSize(context.background.width, context.background.height,
                                      state.window_width, state.window_height);
    // The scaled copy replaces the frame, so a forced repaint after a
    // resize rescales the previous picture until the next packet.
    scaleFrame(state.display, size);
    showFrame(state.display.get(), context.background, state.gameDisplay);
}

}  // namespace

void draw(DrawContext& context, int force_redraw) {
    DisplayState& state = context.state;
    link::LinkState& link = context.link;
    // The first draw after the menu closed repaints once more to wipe it away.
    if (state.rcm_open || state.prev_rcm_open) force_redraw = 1;

    if (link.got_new_packet) {
        state.display = composeFrame(context.skin, context.background, context.settings);
    }
    if (state.gameDisplay && (link.got_new_packet || force_redraw)) scaleIntoWindow(context);
    if (state.gameDisplay && state.rcm_open) drawRightClickMenu(state, state.gameDisplay);
    state.prev_rcm_open = state.rcm_open;

    if (state.gameDisplay && overlayWanted(link, context.settings)) {
        drawMenuOverlay(state, link, context.settings, state.gameDisplay);
    }
    link.got_new_packet = false;
}

}  // namespace ostrel::display
