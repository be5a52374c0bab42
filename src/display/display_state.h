#pragma once

#include <SDL.h>

#include <functional>
#include <string>
#include <vector>

#include "common/sdl_handles.h"
#include "composed_picture.h"

namespace ostrel::display {

// A further right-click menu entry below the first, for a phase that offers
// one (recording): its text at the moment, and what a left click on it does.
struct MenuEntry {
    std::function<std::string()> text;
    std::function<void()> action;
};

// The display's own state between frames.
struct DisplayState {
    // The composed picture and its scaled copy. Its display list is rebuilt
    // with each composition; the frame observers read it instead of
    // describing the picture again.
    ComposedPicture composed;
    SDL_Surface* gameDisplay = nullptr;  // the window surface; owned by the window
    // The window surface shows the picture and nothing over it, so that a
    // change of the picture may be copied into it alone.
    bool window_shows_picture_only = false;
    int window_width = 0;
    int window_height = 0;
    common::FontPtr menu_font;  // font.ttf at menu_font_size; may be absent
    common::FontPtr font;       // font.ttf at rcm_font_size; may be absent
    bool rcm_open = false;
    int rcm_x = 0;
    int rcm_y = 0;
    std::vector<MenuEntry> extra_entries;  // the menu grows by one entry for each
    // Where the pointer is, in window pixels; asked of SDL unless a test
    // puts its own answer here.
    std::function<SDL_Point()> pointer_position;
};

}  // namespace ostrel::display
