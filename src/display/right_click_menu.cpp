#include "right_click_menu.h"

#include <cmath>

namespace ostrel::display {

namespace {

Uint32 mapColour(const SDL_Surface* surface, SDL_Color colour) {
    return SDL_MapRGB(surface->format, colour.r, colour.g, colour.b);
}

SDL_Point pointerPosition(const DisplayState& state) {
    if (state.pointer_position) return state.pointer_position();
    SDL_Point point{0, 0};
    SDL_GetMouseState(&point.x, &point.y);
    return point;
}

// When the window is too small for the menu on the far side, it goes to the
// window's edge at 0 and sticks out on the other side.
int placeAlong(int position, int extent, int window_extent) {
    if (position + extent <= window_extent) return position;
    if (position - extent > 0) return position - extent;
    return 0;
}

void drawEntryText(const DisplayState& state, const char* entry_text, int top,
                   SDL_Surface* surface) {
    if (!state.font) return;
    const SDL_Color black{0, 0, 0, 255};
    common::SurfacePtr text(TTF_RenderUTF8_Blended(state.font.get(), entry_text, black));
    if (!text) return;
    // The inset is a whole 4 pixels for the shipped constants; any other
    // fraction goes to the nearest pixel.
    const int inset = static_cast<int>(std::lround(rcm_text_offset));
    SDL_Rect where{state.rcm_x + inset, top + inset, 0, 0};
    SDL_BlitSurface(text.get(), nullptr, surface, &where);
}

// One entry's box: its fill inside the outline, and its text.
void drawEntry(const DisplayState& state, int index, const char* entry_text, bool hover,
               SDL_Surface* surface) {
    const int top = state.rcm_y + index * rcm_height;
    SDL_Rect inner{state.rcm_x + 1, top + 1, rcm_width - 2, rcm_height - 2};
    SDL_FillRect(surface, &inner, mapColour(surface, hover ? rcm_color_hover : rcm_color));
    drawEntryText(state, entry_text, top, surface);
}

}  // namespace

bool pointerOverMenu(const DisplayState& state, int x, int y) {
    return state.rcm_x <= x && x < state.rcm_x + rcm_width && state.rcm_y <= y &&
           y < state.rcm_y + menuHeight(state);
}

int menuHeight(const DisplayState& state) {
    return rcm_height * (1 + static_cast<int>(state.extra_entries.size()));
}

int menuEntryAt(const DisplayState& state, int x, int y) {
    if (!pointerOverMenu(state, x, y)) return -1;
    return (y - state.rcm_y) / rcm_height;
}

void placeMenu(DisplayState& state, int x, int y) {
    state.rcm_open = true;
    state.rcm_x = placeAlong(x, rcm_width, state.window_width);
    state.rcm_y = placeAlong(y, menuHeight(state), state.window_height);
}

bool handleMouseButton(DisplayState& state, skin::Skin& skin, int x, int y, int button) {
    if (state.rcm_open && pointerOverMenu(state, x, y)) {
        if (button != LEFT_BUTTON) return false;
        state.rcm_open = false;
        const int entry = menuEntryAt(state, x, y);
        if (entry >= 1) {
            const MenuEntry& extra = state.extra_entries.at(static_cast<std::size_t>(entry - 1));
            if (extra.action) extra.action();
            return false;
        }
        skin.resetCounters();
        return true;
    }
    if (button == RIGHT_BUTTON) {
        placeMenu(state, x, y);
        return false;
    }
    state.rcm_open = false;
    return false;
}

void drawRightClickMenu(DisplayState& state, SDL_Surface* surface) {
    // The outline is the outer ring of a filled rectangle whose inside is
    // painted over next.
    SDL_Rect outline{state.rcm_x, state.rcm_y, rcm_width, menuHeight(state)};
    SDL_FillRect(surface, &outline, mapColour(surface, rcm_outline_color));

    const SDL_Point pointer = pointerPosition(state);
    const int hovered = menuEntryAt(state, pointer.x, pointer.y);
    drawEntry(state, 0, RCM_ENTRY_TEXT, hovered == 0, surface);
    for (std::size_t i = 0; i < state.extra_entries.size(); ++i) {
        const MenuEntry& extra = state.extra_entries[i];
        const std::string text = extra.text ? extra.text() : "";
        const int index = static_cast<int>(i) + 1;
        drawEntry(state, index, text.c_str(), hovered == index, surface);
    }
}

}  // namespace ostrel::display
