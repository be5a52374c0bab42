#include "composition.h"

#include <cmath>
#include <cstdlib>
#include <utility>

#include "scaling.h"

namespace ostrel::display {

namespace {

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

void applyAxisDeadzone(skin::Stick& stick, std::string_view xname, std::string_view yname,
                       int deadzone) {
    if (stick.xname == xname) zeroWithin(stick.xvalue, deadzone);
    if (stick.yname == yname) zeroWithin(stick.yvalue, deadzone);
}

common::SurfacePtr frameFor(int width, int height, common::SurfacePtr recycled) {
    if (fitsFrame(recycled.get(), width, height)) return recycled;
    return common::SurfacePtr(
        SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, common::FRAME_PIXEL_FORMAT));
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

int stickDeadzone(common::Console console, std::string_view x_axis,
                  const DisplaySettings& settings) {
    if (console == common::Console::n64 && x_axis == "stick_x") {
        return settings.n64_dz_en ? settings.n64_dz : 0;
    }
    if (console != common::Console::gamecube) return 0;
    if (x_axis == "lstick_x") return settings.gc_dz_en ? settings.gc_dz : 0;
    if (x_axis == "cstick_x") return settings.gc_c_dz_en ? settings.gc_c_dz : 0;
    return 0;
}

void applyDeadzones(skin::Stick& stick, common::Console console, const DisplaySettings& settings) {
    for (const common::StickBytes& bytes : common::consoleInfo(console).sticks) {
        applyAxisDeadzone(stick, bytes.x.name, bytes.y.name,
                          stickDeadzone(console, bytes.x.name, settings));
    }
}

SDL_Point stickPosition(const skin::Stick& stick) {
    // The divisor is 128, not 127: full travel is reached at -128 only.
    double x_offset = static_cast<double>(stick.xvalue) * stick.xrange / 128.0;
    double y_offset = static_cast<double>(stick.yvalue) * stick.yrange / 128.0;
    if (stick.xreverse) x_offset = -x_offset;
    if (stick.yreverse) y_offset = -y_offset;
    return {stick.x + nearestPixel(x_offset), stick.y - nearestPixel(y_offset)};
}

common::SurfacePtr composeFrame(const DisplayList& list, common::SurfacePtr recycled) {
    common::SurfacePtr frame = frameFor(list.width, list.height, std::move(recycled));
    if (frame) renderDisplayList(list, frame.get());
    return frame;
}

common::SurfacePtr composeFrame(skin::Skin& skin, const skin::Background& background,
                                const DisplaySettings& settings, common::SurfacePtr recycled) {
    prepareFrame(skin, background, settings);
    DisplayList list;
    buildDisplayList(skin, background, settings, list);
    return composeFrame(list, std::move(recycled));
}

std::optional<std::vector<SDL_Rect>> composeChanges(skin::Skin& skin,
                                                    const skin::Background& background,
                                                    const DisplaySettings& settings,
                                                    ComposedPicture& composed) {
    prepareFrame(skin, background, settings);
    std::swap(composed.picture, composed.previous);
    buildDisplayList(skin, background, settings, composed.picture);
    std::optional<std::vector<SDL_Rect>> areas;
    if (composed.frames.full()) areas = changedAreas(composed.previous, composed.picture);
    composed.frames.compose([&composed, &areas](common::SurfacePtr recycled) {
        const DisplayList& picture = composed.picture;
        if (areas && fitsFrame(recycled.get(), picture.width, picture.height)) {
            for (const SDL_Rect& area : *areas) renderDisplayList(picture, recycled.get(), area);
            return recycled;
        }
        areas.reset();
        return composeFrame(picture, std::move(recycled));
    });
    return areas;
}

}  // namespace ostrel::display
