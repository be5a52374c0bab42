#include "composition.h"

#include <cmath>
#include <cstdlib>

#include "scaling.h"

namespace ostrel::display {

namespace {

void drawAt(SDL_Surface* image, SDL_Surface* frame, int x, int y) {
    if (!image) return;
    SDL_Rect where{x, y, 0, 0};
    SDL_BlitSurface(image, nullptr, frame, &where);
}

// Fractional pixels go to the nearest whole pixel, halves away from zero,
// so a stick travels the same distance either way from the centre.
int nearestPixel(double value) {
    return static_cast<int>(std::lround(value));
}

// Level 0..255 of `extent` pixels, to the nearest pixel.
int revealedExtent(int level, int extent) {
    return nearestPixel(static_cast<double>(level) * extent / 255.0);
}

void zeroWithin(int& value, int deadzone) {
    if (std::abs(value) <= deadzone) value = 0;
}

void applyAxisDeadzone(skin::Stick& stick, const char* xname, const char* yname, int deadzone) {
    if (stick.xname == xname) zeroWithin(stick.xvalue, deadzone);
    if (stick.yname == yname) zeroWithin(stick.yvalue, deadzone);
}

// An opaque image that covers the whole frame hides the colour, so the fill
// is skipped: at 1080p it is a full pass over the frame.
bool coversFrame(const SDL_Surface* image, const SDL_Surface* frame) {
    SDL_BlendMode blend = SDL_BLENDMODE_BLEND;
    SDL_GetSurfaceBlendMode(const_cast<SDL_Surface*>(image), &blend);
    return blend == SDL_BLENDMODE_NONE && image->w >= frame->w && image->h >= frame->h;
}

void drawBackground(const skin::Background& background, SDL_Surface* frame) {
    SDL_Surface* image = background.img.get();
    if (!image || !coversFrame(image, frame)) {
        const skin::Colour& colour = background.color;
        SDL_FillRect(frame, nullptr, SDL_MapRGB(frame->format, colour.r, colour.g, colour.b));
    }
    drawAt(image, frame, 0, 0);
}

common::SurfacePtr frameFor(const skin::Background& background, common::SurfacePtr recycled) {
    if (fitsFrame(recycled.get(), background.width, background.height)) return recycled;
    return common::SurfacePtr(SDL_CreateRGBSurfaceWithFormat(0, background.width, background.height,
                                                             32, common::FRAME_PIXEL_FORMAT));
}

void drawAnalogs(skin::Skin& skin, const std::string& background_name, SDL_Surface* frame) {
    for (const skin::Analog& analog : skin.analogs) {
        if (!analog.img || !analog.enabled(background_name)) continue;
        RevealParts parts = analogReveal(analog);
        if (parts.source.w <= 0 || parts.source.h <= 0) continue;
        SDL_BlitSurface(analog.img.get(), &parts.source, frame, &parts.destination);
    }
}

void drawButtons(skin::Skin& skin, const std::string& background_name, SDL_Surface* frame) {
    for (const skin::Button& button : skin.buttons) {
        if (!button.drawnPressed() || !button.enabled(background_name)) continue;
        drawAt(button.img.get(), frame, button.x, button.y);
    }
}

void drawRangebuttons(skin::Skin& skin, const std::string& background_name, SDL_Surface* frame) {
    for (const skin::Rangebutton& rangebutton : skin.rangebuttons) {
        if (!rangebutton.enabled(background_name) || !rangebutton.drawnPressed()) continue;
        drawAt(rangebutton.img.get(), frame, rangebutton.x, rangebutton.y);
    }
}

void drawSticks(skin::Skin& skin, const std::string& background_name,
                const DisplaySettings& settings, SDL_Surface* frame) {
    for (skin::Stick& stick : skin.sticks) {
        if (!stick.enabled(background_name)) continue;
        applyDeadzones(stick, skin.type, settings);
        const SDL_Point where = stickPosition(stick);
        drawAt(stick.img.get(), frame, where.x, where.y);
    }
}

void drawDetails(skin::Skin& skin, const std::string& background_name, SDL_Surface* frame) {
    for (const skin::Detail& detail : skin.details) {
        if (!detail.enabled(background_name)) continue;
        drawAt(detail.img.get(), frame, detail.x, detail.y);
    }
}

// Counters belong to every background, so no enabled() test here.
void drawCounters(skin::Skin& skin, SDL_Surface* frame) {
    for (skin::Counter& counter : skin.counters) {
        counter.updateSurface();
        drawAt(counter.surface.get(), frame, counter.x, counter.y);
    }
}

}  // namespace

RevealParts analogReveal(const skin::Analog& analog) {
    const int level = analog.reverse ? 255 - analog.value : analog.value;
    const int w = revealedExtent(level, analog.width);
    const int h = revealedExtent(level, analog.height);
    const int x = analog.x;
    const int y = analog.y;
    const int width = analog.width;
    const int height = analog.height;
    if (analog.direction == "left") {
        return {{width - w, 0, w, height}, {x + width - w, y, w, height}};
    }
    if (analog.direction == "down") {
        return {{0, 0, width, h}, {x, y, width, h}};
    }
    if (analog.direction == "up") {
        return {{0, height - h, width, h}, {x, y + height - h, width, h}};
    }
    return {{0, 0, w, height}, {x, y, w, height}};  // "right"
}

void applyDeadzones(skin::Stick& stick, const std::string& skin_type,
                    const DisplaySettings& settings) {
    if (skin_type == "n64") {
        if (settings.n64_dz_en) applyAxisDeadzone(stick, "stick_x", "stick_y", settings.n64_dz);
        return;
    }
    if (skin_type != "gamecube") return;
    if (settings.gc_dz_en) applyAxisDeadzone(stick, "lstick_x", "lstick_y", settings.gc_dz);
    if (settings.gc_c_dz_en) applyAxisDeadzone(stick, "cstick_x", "cstick_y", settings.gc_c_dz);
}

SDL_Point stickPosition(const skin::Stick& stick) {
    // The divisor is 128, not 127: full travel is reached at -128 only.
    double x_offset = static_cast<double>(stick.xvalue) * stick.xrange / 128.0;
    double y_offset = static_cast<double>(stick.yvalue) * stick.yrange / 128.0;
    if (stick.xreverse) x_offset = -x_offset;
    if (stick.yreverse) y_offset = -y_offset;
    return {stick.x + nearestPixel(x_offset), stick.y - nearestPixel(y_offset)};
}

common::SurfacePtr composeFrame(skin::Skin& skin, const skin::Background& background,
                                const DisplaySettings& settings, common::SurfacePtr recycled) {
    common::SurfacePtr frame = frameFor(background, std::move(recycled));
    if (!frame) return nullptr;
    SDL_Surface* target = frame.get();
    drawBackground(background, target);
    drawAnalogs(skin, background.name, target);
    drawButtons(skin, background.name, target);
    drawRangebuttons(skin, background.name, target);
    drawSticks(skin, background.name, settings, target);
    drawDetails(skin, background.name, target);
    if (settings.show_counters) drawCounters(skin, target);
    return frame;
}

}  // namespace ostrel::display
