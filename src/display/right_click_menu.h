#pragma once

#include <SDL.h>

#include "display_state.h"
#include "skin/skin.h"

// The right-click menu: where it opens, what a click does, how it looks.
// Everything here is in window pixels; the menu does not scale with the
// picture.
namespace ostrel::display {

// The right-click menu's size and look.
inline constexpr int rcm_width = 200;
inline constexpr int rcm_height = 22;
inline constexpr int rcm_font_size = 14;
inline constexpr double rcm_text_offset = (rcm_height - rcm_font_size) / 2.0;
inline constexpr SDL_Color rcm_outline_color = {160, 160, 160, 255};
inline constexpr SDL_Color rcm_color = {240, 240, 240, 255};
inline constexpr SDL_Color rcm_color_hover = {255, 255, 255, 255};
inline constexpr const char* RCM_ENTRY_TEXT = "Reset button counters";

// Mouse button numbers as SDL reports them.
inline constexpr int LEFT_BUTTON = SDL_BUTTON_LEFT;
inline constexpr int RIGHT_BUTTON = SDL_BUTTON_RIGHT;

// True when (x, y) lies in the menu's rectangle, right and bottom edges
// excluded. Says nothing about whether the menu is open.
bool pointerOverMenu(const DisplayState& state, int x, int y);

// The menu's height: rcm_height for each entry (the first and the extra ones).
int menuHeight(const DisplayState& state);

// The entry at (x, y): 0 for the first, 1 and on for the extra ones, -1 off
// the menu.
int menuEntryAt(const DisplayState& state, int x, int y);

// Opens the menu with its corner at (x, y), moved back inside the window
// when it would stick out at the right or bottom (a window smaller than the
// menu puts it at 0).
void placeMenu(DisplayState& state, int x, int y);

// A mouse button pressed at (x, y): a left click on the open menu's first
// entry resets the skin's counters, on an extra entry runs its action, and
// closes the menu; other presses on it do nothing; a
// right click elsewhere (re)opens it there; any other press closes it.
// True when the counters were reset.
bool handleMouseButton(DisplayState& state, skin::Skin& skin, int x, int y, int button);

// Paints the open menu over `surface`: outline, each entry's fill (lighter
// while the pointer is over it) and its text when state.font is loaded.
void drawRightClickMenu(DisplayState& state, SDL_Surface* surface);

}  // namespace ostrel::display
