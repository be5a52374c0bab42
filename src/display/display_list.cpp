/*
 * Turns the skin's state into a flat list of items, paints that list, and compares two lists to
 * find what must be painted again. For each frame prepareFrame comes first, because it changes the
 * skin, and buildDisplayList then reads the result without changing it. Each element takes an item
 * even when hidden, so that two lists can be compared index by index. The background is at the
 * front, where the painting looks for it.
 */
#include "display_list.h"

#include "composition.h"
#include "live_items.h"

namespace ostrel::display {

// An earlier frame's item when there is one, so its text and points keep
// their storage.
DisplayItem& nextItem(DisplayList& list, std::size_t& count) {
    // `count` is the number of items already written for this frame, so items past it are left
    // from an earlier one. Growing the vector can move its items: the returned reference holds
    // only until the next call.
    if (count == list.items.size()) list.items.emplace_back();
    DisplayItem& item = list.items[count++];
    // The buffers are taken out before the reset, which would otherwise drop them. Clearing keeps
    // their capacity, and the reset removes pointers left by whatever element had this slot
    // before.
    std::string text = std::move(item.text);
    std::vector<LinePoint> points = std::move(item.points);
    std::vector<Uint8> alphas = std::move(item.alphas);
    text.clear();
    points.clear();
    alphas.clear();
    item = DisplayItem{};
    item.text = std::move(text);
    item.points = std::move(points);
    item.alphas = std::move(alphas);
    return item;
}

namespace {

SDL_Rect imagePlace(int x, int y, const SDL_Surface* image) {
    if (!image) return {x, y, 0, 0};
    return {x, y, image->w, image->h};
}

// An image element drawn whole at (x, y) when `shown`.
template <class Element>
void addImage(DisplayList& list, std::size_t& count, ItemKind kind, const Element& element,
              const std::string& name, int x, int y, bool shown) {
    // The item keeps the address of `name`, so callers must pass a string stored in the skin or
    // background, not a temporary.
    DisplayItem& item = nextItem(list, count);
    item.kind = kind;
    item.name = &name;
    item.image = &element.image;
    item.surface = element.img.get();
    item.place = imagePlace(x, y, item.surface);
    item.clip = item.place;
    item.visible = shown && item.surface;
}

void addBackground(DisplayList& list, std::size_t& count, const skin::Background& background) {
    addImage(list, count, ItemKind::background, background, background.name, 0, 0, true);
}

void addAnalogs(DisplayList& list, std::size_t& count, const skin::Skin& skin,
                const std::string& background_name) {
    for (const skin::Analog& analog : skin.analogs) {
        DisplayItem& item = nextItem(list, count);
        item.kind = ItemKind::analog;
        item.name = &analog.name;
        item.image = &analog.image;
        item.surface = analog.img.get();
        item.place = {analog.x, analog.y, analog.width, analog.height};
        // `place` stays the whole image while `clip` is the part revealed now. With nothing
        // revealed the item is hidden but still takes its slot.
        const RevealParts parts = analogReveal(analog);
        item.clip = parts.destination;
        item.visible = item.surface && analog.enabled(background_name) && parts.source.w > 0 &&
                       parts.source.h > 0;
    }
}

void addButtons(DisplayList& list, std::size_t& count, const skin::Skin& skin,
                const std::string& background_name) {
    for (const skin::Button& button : skin.buttons) {
        const bool shown = button.drawnPressed() && button.enabled(background_name);
        addImage(list, count, ItemKind::button, button, button.name, button.x, button.y, shown);
    }
}

void addRangebuttons(DisplayList& list, std::size_t& count, const skin::Skin& skin,
                     const std::string& background_name) {
    for (const skin::Rangebutton& rangebutton : skin.rangebuttons) {
        const bool shown = rangebutton.enabled(background_name) && rangebutton.drawnPressed();
        addImage(list, count, ItemKind::rangebutton, rangebutton, rangebutton.name, rangebutton.x,
                 rangebutton.y, shown);
    }
}

void addSticks(DisplayList& list, std::size_t& count, const skin::Skin& skin,
               const std::string& background_name) {
    for (const skin::Stick& stick : skin.sticks) {
        const bool shown = stick.enabled(background_name);
        const SDL_Point where = stickPosition(stick);
        addImage(list, count, ItemKind::stick, stick, stick.xname, where.x, where.y, shown);
    }
}

void addDetails(DisplayList& list, std::size_t& count, const skin::Skin& skin,
                const std::string& background_name) {
    for (const skin::Detail& detail : skin.details) {
        addImage(list, count, ItemKind::detail, detail, detail.name, detail.x, detail.y,
                 detail.enabled(background_name));
    }
}

// Counters belong to every background, so no enabled() test here. A counter
// whose font could not be opened has no text surface and is not drawn.
void addCounters(DisplayList& list, std::size_t& count, const skin::Skin& skin, bool shown) {
    for (const skin::Counter& counter : skin.counters) {
        DisplayItem& item = nextItem(list, count);
        item.kind = ItemKind::counter;
        item.name = &counter.name;
        item.surface = counter.surface.get();
        item.place = imagePlace(counter.x, counter.y, item.surface);
        item.clip = item.place;
        item.visible = shown && item.surface;
        item.counter = &counter;
        // nextItem left the text empty, so appending writes into the kept buffer.
        item.text += counter.text();
    }
}

// An opaque image that covers the whole frame hides the colour, so the fill
// is skipped: at 1080p it is a full pass over the frame.
bool coversFrame(SDL_Surface* image, const SDL_Surface* frame) {
    if (!image) return false;
    // The starting value counts as not opaque, so if SDL cannot tell the mode the colour is still
    // filled in.
    SDL_BlendMode blend = SDL_BLENDMODE_BLEND;
    SDL_GetSurfaceBlendMode(image, &blend);
    return blend == SDL_BLENDMODE_NONE && image->w >= frame->w && image->h >= frame->h;
}

// Beyond this many changed elements one pass over the frame is cheaper
// than many small ones.
inline constexpr std::size_t MOST_CHANGED_AREAS = 16;

// Two hidden items are equal whatever else they hold. Surfaces are compared by address, not by
// pixels; text, points and opacities are compared by content.
bool looksTheSame(const DisplayItem& a, const DisplayItem& b) {
    if (a.visible != b.visible || a.kind != b.kind) return false;
    if (!a.visible) return true;
    return a.surface == b.surface && SDL_RectEquals(&a.place, &b.place) &&
           SDL_RectEquals(&a.clip, &b.clip) && a.text == b.text && a.points == b.points &&
           a.alphas == b.alphas;
}

// The pixels an item covers in the frame: nothing when it is not drawn.
SDL_Rect coveredArea(const DisplayItem& item) {
    if (!item.visible || !item.surface) return SDL_Rect{0, 0, 0, 0};
    return item.clip;
}

void drawItem(const DisplayItem& item, SDL_Surface* frame) {
    // The source rectangle is relative to the image: with `place` at x 100 and `clip` at x 130,
    // copying starts at column 30 of the surface.
    SDL_Rect source{item.clip.x - item.place.x, item.clip.y - item.place.y, item.clip.w,
                    item.clip.h};
    // A copy, because SDL_BlitSurface writes the clipped rectangle back into its destination
    // argument.
    SDL_Rect destination = item.clip;
    SDL_BlitSurface(item.surface, &source, frame, &destination);
}

}  // namespace

void prepareFrame(skin::Skin& skin, const skin::Background& background,
                  const DisplaySettings& settings) {
    // The deadzones go before the live elements, which are thus prepared from the changed stick
    // values.
    for (skin::Stick& stick : skin.sticks) {
        if (stick.enabled(background.name)) applyDeadzones(stick, skin.consoleEntry(), settings);
    }
    prepareLiveElements(skin, background, settings);
    if (!settings.show_counters) return;
    for (skin::Counter& counter : skin.counters) counter.updateSurface();
}

void buildDisplayList(const skin::Skin& skin, const skin::Background& background,
                      const DisplaySettings& settings, DisplayList& list) {
    list.width = background.width;
    list.height = background.height;
    list.color = background.color;
    // Starting at zero overwrites the old items from the front. The calls below set the drawing
    // order: a later item paints over an earlier one.
    std::size_t count = 0;
    addBackground(list, count, background);
    addAnalogs(list, count, skin, background.name);
    addButtons(list, count, skin, background.name);
    addRangebuttons(list, count, skin, background.name);
    addSticks(list, count, skin, background.name);
    addDetails(list, count, skin, background.name);
    addCounters(list, count, skin, settings.show_counters);
    addLiveItems(list, count, skin, background.name);
    // Drops what a longer earlier list left behind: after 12 items, a frame with 10 loses the last
    // two.
    list.items.resize(count);
}

void renderDisplayList(const DisplayList& list, SDL_Surface* frame) {
    // An empty list has no background item, and the frame then gets the colour alone.
    SDL_Surface* background = list.items.empty() ? nullptr : list.items.front().surface;
    if (!coversFrame(background, frame)) {
        const skin::Colour& colour = list.color;
        SDL_FillRect(frame, nullptr, SDL_MapRGB(frame->format, colour.r, colour.g, colour.b));
    }
    for (const DisplayItem& item : list.items) {
        if (item.visible) drawItem(item, frame);
    }
}

void renderDisplayList(const DisplayList& list, SDL_Surface* frame, const SDL_Rect& area) {
    // SDL applies the clip rectangle to both the fill and the blits, so the full painting can be
    // reused. Afterwards the clip is the whole surface again, not one the caller had set.
    SDL_SetClipRect(frame, &area);
    renderDisplayList(list, frame);
    SDL_SetClipRect(frame, nullptr);
}

std::optional<std::vector<SDL_Rect>> changedAreas(const DisplayList& before,
                                                  const DisplayList& after) {
    // Equal item counts also let the loop use one index for both lists.
    if (before.width != after.width || before.height != after.height ||
        before.color != after.color || before.items.size() != after.items.size()) {
        return std::nullopt;
    }
    std::vector<SDL_Rect> areas;
    const std::string* last_name = nullptr;
    for (std::size_t i = 0; i < after.items.size(); ++i) {
        if (looksTheSame(before.items[i], after.items[i])) continue;
        const SDL_Rect old_area = coveredArea(before.items[i]);
        const SDL_Rect new_area = coveredArea(after.items[i]);
        SDL_Rect both{};
        // Both places need painting, the old one to uncover what was beneath. A move from x 10 to
        // x 15 of a 20 pixel wide item gives x 10, width 25. For an item that appears or
        // disappears one rectangle is empty, and the union is the other.
        SDL_UnionRect(&old_area, &new_area, &both);
        const SDL_Rect frame{0, 0, after.width, after.height};
        SDL_Rect shown{};
        // A change wholly outside the frame needs no painting.
        if (!SDL_IntersectRect(&both, &frame, &shown)) continue;
        // The items of one element (a history's rows) change together: one
        // area for all of them, so a new row does not repaint the frame.
        const std::string* name = after.items[i].name;
        // Names are compared by address, so two elements with equal names stay apart. Merging
        // works only with the area added last.
        if (name && name == last_name && !areas.empty()) {
            SDL_UnionRect(&areas.back(), &shown, &areas.back());
            continue;
        }
        // Sixteen separate areas are still returned; a seventeenth gives up. Merged items do not
        // count towards this.
        if (areas.size() == MOST_CHANGED_AREAS) return std::nullopt;
        areas.push_back(shown);
        last_name = name;
    }
    return areas;
}

}  // namespace ostrel::display
