#pragma once

#include <SDL.h>

#include <optional>
#include <string>
#include <vector>

#include "config/display_settings.h"
#include "line_drawing.h"
#include "skin/skin.h"

// The picture of one frame as a list of what is drawn, in drawing order.
// The window composes its frames from it and the browser source sends it
// to its pages, so both follow the same composition rules.
namespace ostrel::display {

// What the display phase takes from the settings snapshot and the launcher;
// the settings table (config/setting_table.cpp) holds each field's default.
using DisplaySettings = config::DisplaySettings;

enum class ItemKind { background, analog, button, rangebutton, stick, detail, counter, text, line };

// Where a text item's text sits in its place: from the left edge, or ending
// at the right edge (the browser measures text its own way).
enum class TextAlign { left, right };

// One skin element of the picture. Rectangles are background pixels. The
// pointers borrow from the skin and the background, which outlive the list.
struct DisplayItem {
    ItemKind kind = ItemKind::detail;
    const std::string* name = nullptr;  // the element's name; a stick's X axis name
    // The image file (full path) drawn at `place`'s size; null for a counter.
    const std::string* image = nullptr;
    // What the window blits at `place`: the image at its drawing size or a
    // counter's rendered text. May be null, and then nothing is drawn.
    SDL_Surface* surface = nullptr;
    SDL_Rect place{};  // the whole image at its drawing size
    SDL_Rect clip{};   // the part of `place` that shows: all of it except for analogs
    bool visible = false;
    const skin::Counter* counter = nullptr;  // font, size, colour; counters only
    std::string text;                        // counters and text items
    const skin::TextStyle* style = nullptr;  // font, size, colour; text items only
    TextAlign align = TextAlign::left;       // text items only
    // A line item's points in background pixels, each segment's opacity
    // (one fewer than points), colour and width; the surface is the line
    // drawn in `place`.
    std::vector<LinePoint> points;
    std::vector<Uint8> alphas;
    skin::Colour color;
    float width = 0;
};

struct DisplayList {
    int width = 0;  // the frame: the background image's size
    int height = 0;
    skin::Colour color;  // shows wherever the background image leaves the frame uncovered
    std::vector<DisplayItem> items;  // the background first
};

// What composing a frame changes in the skin itself: the deadzones zero
// the stored values of the sticks shown on `background`, and the counters
// render their text anew when settings.show_counters is on.
void prepareFrame(skin::Skin& skin, const skin::Background& background,
                  const DisplaySettings& settings);

// The skin's current state on `background`, prepared for the frame,
// written into `list` (its storage is reused, so a stream of frames does
// not allocate).
void buildDisplayList(const skin::Skin& skin, const skin::Background& background,
                      const DisplaySettings& settings, DisplayList& list);

// Paints the list over the whole of `frame`: the colour where the
// background image does not cover it, then every visible item in order.
void renderDisplayList(const DisplayList& list, SDL_Surface* frame);

// The same, within `area` of the frame only.
void renderDisplayList(const DisplayList& list, SDL_Surface* frame, const SDL_Rect& area);

// Where two pictures of the same frame differ, as rectangles of background
// pixels (none when they look the same). Nothing when the whole frame must
// be painted again: another size, colour or list of elements, or more
// changes than are worth painting one by one.
std::optional<std::vector<SDL_Rect>> changedAreas(const DisplayList& before,
                                                  const DisplayList& after);

}  // namespace ostrel::display
