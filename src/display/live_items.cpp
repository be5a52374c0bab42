/*
 * Turns a skin's histories, readouts and stick trails into display items in two passes.
 * prepareLiveElements renders texts and trail surfaces into the skin itself, for elements enabled
 * on the background. addLiveItems then takes a const skin and appends items that point at those
 * surfaces, names and styles, so it belongs after the first pass, and the skin must outlive the
 * list's use of it. Disabled elements still get an item, marked invisible, which keeps later items
 * at the same index.
 */
#include "live_items.h"

#include <cstdlib>

#include "composition.h"

namespace ostrel::display {

namespace {

// Items hold a pointer to their name, so this one needs static storage rather than a temporary.
const std::string HISTORY_NAME = "history";

// Larger than any text a readout renders, so its box never cuts it.
constexpr int MAX_TEXT_SIDE = 1 << 16;

// The part of `place` inside `box`; without overlap, an empty rectangle that still carries the
// corner of `place`.
SDL_Rect clipped(const SDL_Rect& place, const SDL_Rect& box) {
    SDL_Rect shown{};
    if (!SDL_IntersectRect(&place, &box, &shown)) return SDL_Rect{place.x, place.y, 0, 0};
    return shown;
}

// The deadzone of the console's stick that has `axis`, 0 for none.
int axisDeadzone(const std::string& axis, const common::ConsoleInfo& console,
                 const DisplaySettings& settings) {
    for (std::size_t stick = 0; stick < console.sticks.size(); ++stick) {
        const common::StickBytes& bytes = console.sticks[stick];
        if (bytes.x.name == axis || bytes.y.name == axis) {
            return stickDeadzone(console, stick, settings);
        }
    }
    return 0;
}

// Paints the trail into its own surface, with points relative to the surface's corner. The surface
// is kept between calls and made anew when the trail's size differs.
void drawTrail(skin::Trail& trail) {
    std::vector<LinePoint> points;
    std::vector<Uint8> alphas;
    trailLine(trail, 0, 0, points, alphas);
    if (!trail.surface || trail.surface->w != trail.width || trail.surface->h != trail.height) {
        trail.surface.reset(SDL_CreateRGBSurfaceWithFormat(0, trail.width, trail.height, 32,
                                                           common::IMAGE_PIXEL_FORMAT));
        if (trail.surface) SDL_SetSurfaceBlendMode(trail.surface.get(), SDL_BLENDMODE_BLEND);
    }
    // `drawn` stays false here, so the next prepareLiveElements tries again.
    if (!trail.surface) return;
    // The line leaves pixels it does not reach as they were, so the previous line has to be wiped
    // to full transparency first.
    SDL_FillRect(trail.surface.get(), nullptr, 0);
    drawFadingLine(trail.surface.get(), points, alphas, trail.color, TRAIL_WIDTH);
    trail.drawn = true;
}

// Adds one item even when `rendered` is null or has no surface; it is then 0 x 0 and invisible.
// With right alignment at.x is the text's right edge: at.x 100 and a text 30 wide give a left edge
// of 70.
void addTextItem(DisplayList& list, std::size_t& count, const std::string& name,
                 const skin::TextStyle& style, const skin::RenderedText* rendered, SDL_Point at,
                 TextAlign align, const SDL_Rect& box, bool shown) {
    DisplayItem& item = nextItem(list, count);
    item.kind = ItemKind::text;
    item.name = &name;
    item.style = &style;
    item.align = align;
    item.surface = rendered ? rendered->surface.get() : nullptr;
    const int w = item.surface ? item.surface->w : 0;
    const int h = item.surface ? item.surface->h : 0;
    item.place = {align == TextAlign::right ? at.x - w : at.x, at.y, w, h};
    item.clip = clipped(item.place, box);
    item.visible = shown && item.surface;
    // Appended, not assigned, so it counts on nextItem handing over an item with empty text. A
    // visible item has a surface, hence `rendered` is not null here.
    if (item.visible) item.text += rendered->text;
}

// Frame counts end at one shared x and inputs start half a font size to its right: x 10,
// frames_width 40 and size 16 give 50 and 58.
void addHistory(DisplayList& list, std::size_t& count, const skin::History& history, bool shown) {
    const SDL_Rect box{history.x, history.y, history.width, history.height};
    const int frames_right = history.x + history.frames_width;
    const int inputs_left = frames_right + history.style.size / 2;
    for (int row = 0; row < history.rows; ++row) {
        const auto index = static_cast<std::size_t>(row);
        const skin::HistoryLine* line =
            index < history.lines.size() ? &history.lines[index] : nullptr;
        const int top = history.y + row * history.rowHeight();
        // A row that starts inside the box is shown and its overhang clipped. With height 50 and
        // rows 20 high, the row at 40 shows 10 pixels and the one at 60 is hidden.
        const bool fits = shown && line && top < history.y + history.height;
        addTextItem(list, count, HISTORY_NAME, history.style, line ? &line->frames : nullptr,
                    {frames_right, top}, TextAlign::right, box, fits);
        addTextItem(list, count, HISTORY_NAME, history.style, line ? &line->inputs : nullptr,
                    {inputs_left, top}, TextAlign::left, box, fits);
    }
}

// The item carries the trail twice: as the surface drawTrail painted, and as points moved to the
// box's place on the background.
void addTrail(DisplayList& list, std::size_t& count, const skin::Trail& trail, bool shown) {
    DisplayItem& item = nextItem(list, count);
    item.kind = ItemKind::line;
    item.name = &trail.xname;
    item.surface = trail.surface.get();
    item.place = {trail.x, trail.y, trail.width, trail.height};
    item.clip = item.place;
    item.color = trail.color;
    item.width = TRAIL_WIDTH;
    trailLine(trail, static_cast<float>(trail.x), static_cast<float>(trail.y), item.points,
              item.alphas);
    item.visible = shown && item.surface && item.points.size() > 1;
}

}  // namespace

// Appends to both vectors without clearing them, so they must arrive empty: the segment count
// comes from the size of `points`. Stick y grows upwards and pixel y downwards, hence the minus.
// In a 100 x 100 box at (0, 0), the sample (64, 64) lands on (75, 25).
void trailLine(const skin::Trail& trail, float origin_x, float origin_y,
               std::vector<LinePoint>& points, std::vector<Uint8>& alphas) {
    const float half_width = static_cast<float>(trail.width) / 2;
    const float half_height = static_cast<float>(trail.height) / 2;
    for (const skin::StickSample& sample : trail.path.samples()) {
        // Full tilt is 128 steps either way, as for a stick's image.
        points.push_back(
            {origin_x + half_width + half_width * static_cast<float>(sample.x) / 128,
             origin_y + half_height - half_height * static_cast<float>(sample.y) / 128});
    }
    // A single sample leaves one point and no opacity, which makes no segment.
    if (points.size() < 2) return;
    const std::size_t segments = points.size() - 1;
    for (std::size_t i = 0; i < segments; ++i) {
        // Multiplied before dividing, as the integer quotient alone would be 0 up to the last
        // segment. Four segments get 63, 127, 191 and 255.
        alphas.push_back(static_cast<Uint8>(255 * (i + 1) / segments));
    }
}

void prepareLiveElements(skin::Skin& skin, const skin::Background& background,
                         const DisplaySettings& settings) {
    for (skin::History& history : skin.histories) {
        if (history.enabled(background.name)) history.updateLines(skin.input_rows);
    }
    for (skin::Readout& readout : skin.readouts) {
        if (!readout.enabled(background.name)) continue;
        const int deadzone =
            readout.trigger ? 0 : axisDeadzone(readout.name, skin.consoleEntry(), settings);
        // Values up to and including the deadzone read 0, the rest are not rescaled: with a
        // deadzone of 15, -15 shows 0 and 16 shows 16.
        const int shown = std::abs(readout.value) <= deadzone ? 0 : readout.value;
        readout.text.update(readout.style, readout.textFor(shown));
    }
    for (skin::Trail& trail : skin.trails) {
        // `drawn` spares repainting an unchanged trail; whoever changes a trail's path has to
        // clear it.
        if (trail.enabled(background.name) && !trail.drawn) drawTrail(trail);
    }
}

void addLiveItems(DisplayList& list, std::size_t& count, const skin::Skin& skin,
                  const std::string& background_name) {
    for (const skin::History& history : skin.histories) {
        addHistory(list, count, history, history.enabled(background_name));
    }
    for (const skin::Readout& readout : skin.readouts) {
        const SDL_Rect anywhere{readout.x, readout.y, MAX_TEXT_SIDE, MAX_TEXT_SIDE};
        addTextItem(list, count, readout.name, readout.style, &readout.text, {readout.x, readout.y},
                    TextAlign::left, anywhere, readout.enabled(background_name));
    }
    for (const skin::Trail& trail : skin.trails) {
        addTrail(list, count, trail, trail.enabled(background_name));
    }
}

}  // namespace ostrel::display
