/*
 * Turns the skin's state into a painted frame, either whole or only where it differs from the
 * picture before. Both ways call prepareFrame before buildDisplayList, so the list describes the
 * prepared state, and painting then works from the list alone. composeChanges keeps its lists and
 * frames in a ComposedPicture, which must be passed again for the next picture. The other
 * functions work out deadzones and the places where analogs and sticks are drawn.
 */
#include "composition.h"

#include <cmath>
#include <cstdlib>
#include <utility>

#include "common/game_console/game_console.h"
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

// Values outside the deadzone are kept as they are, not rescaled: with a deadzone of 10, -10
// becomes 0 and 11 stays 11.
void zeroWithin(int& value, int deadzone) {
    if (std::abs(value) <= deadzone) value = 0;
}

// A stick's deadzone in steps, when it has one and it is switched on.
std::optional<int> deadzoneOf(const common::ConsoleInfo& console, std::size_t stick,
                              const DisplaySettings& settings) {
    const config::StickDeadzone deadzone = settings.deadzone(console.console, stick);
    if (!deadzone.enabled) return std::nullopt;
    return deadzone.steps;
}

// Takes ownership of `recycled`: a frame that fits is handed back, one that does not is freed when
// the call ends.
common::SurfacePtr frameFor(int width, int height, common::SurfacePtr recycled) {
    if (fitsFrame(recycled.get(), width, height)) return recycled;
    return common::SurfacePtr(
        SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, common::FRAME_PIXEL_FORMAT));
}

}  // namespace

// Source and destination always have the same size, so the image is uncovered and not stretched.
// For left and up the visible part sits at the far edge, so both rectangles shift by the hidden
// part: value 51 on a width of 100 reveals 20 pixels, and left starts at 80 in the image and at x
// + 80 in the frame.
RevealParts analogReveal(const skin::Analog& analog) {
    const int level = analog.reverse ? 255 - analog.value : analog.value;
    const int w = revealedExtent(level, analog.width);
    const int h = revealedExtent(level, analog.height);
    const int x = analog.x;
    const int y = analog.y;
    const int width = analog.width;
    const int height = analog.height;
    switch (analog.direction) {
        case skin::RevealDirection::left:
            return {{width - w, 0, w, height}, {x + width - w, y, w, height}};
        case skin::RevealDirection::down:
            return {{0, 0, width, h}, {x, y, width, h}};
        case skin::RevealDirection::up:
            return {{0, height - h, width, h}, {x, y + height - h, width, h}};
        case skin::RevealDirection::right:
            break;
    }
    return {{0, 0, w, height}, {x, y, w, height}};
}

// An enabled deadzone of 0 steps and a disabled one both give 0; either way no stick value
// changes.
int stickDeadzone(const common::ConsoleInfo& console, std::size_t stick,
                  const DisplaySettings& settings) {
    return deadzoneOf(console, stick, settings).value_or(0);
}

std::vector<int> stickDeadzones(const common::ConsoleInfo& console,
                                const DisplaySettings& settings) {
    std::vector<int> deadzones;
    for (std::size_t stick = 0; stick < console.sticks.size(); ++stick) {
        deadzones.push_back(stickDeadzone(console, stick, settings));
    }
    return deadzones;
}

void applyDeadzones(skin::Stick& stick, const common::ConsoleInfo& console,
                    const DisplaySettings& settings) {
    for (std::size_t index = 0; index < console.sticks.size(); ++index) {
        const common::StickBytes& bytes = console.sticks[index];
        const std::optional<int> deadzone = deadzoneOf(console, index, settings);
        if (!deadzone) continue;
        // Each axis is matched by its own name, so a skin stick may combine axes from two console
        // sticks and each gets the deadzone of the stick it belongs to.
        if (stick.xname == bytes.x.name) zeroWithin(stick.xvalue, *deadzone);
        if (stick.yname == bytes.y.name) zeroWithin(stick.yvalue, *deadzone);
    }
}

SDL_Point stickPosition(const skin::Stick& stick) {
    // The divisor is 128, not 127: full travel is reached at -128 only.
    double x_offset = static_cast<double>(stick.xvalue) * stick.xrange / 128.0;
    // A value of 64 with a range of 20 gives an offset of 10 pixels.
    double y_offset = static_cast<double>(stick.yvalue) * stick.yrange / 128.0;
    if (stick.xreverse) x_offset = -x_offset;
    if (stick.yreverse) y_offset = -y_offset;
    // Frame Y grows downwards, so the offset is subtracted to move a positive value up.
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
    // The last picture becomes `previous` and its older list is reused for the new one. This must
    // come before buildDisplayList, which would otherwise overwrite the list to compare with.
    std::swap(composed.picture, composed.previous);
    buildDisplayList(skin, background, settings, composed.picture);
    std::optional<std::vector<SDL_Rect>> areas;
    if (composed.frames.full()) areas = changedAreas(composed.previous, composed.picture);
    composed.frames.compose([&composed, &areas](common::SurfacePtr recycled) {
        const DisplayList& picture = composed.picture;
        // Partial painting needs a recycled frame of the right size, as everything outside `areas`
        // keeps its old pixels. Each area is painted from the new list.
        if (areas && fitsFrame(recycled.get(), picture.width, picture.height)) {
            for (const SDL_Rect& area : *areas) renderDisplayList(picture, recycled.get(), area);
            return recycled;
        }
        // The whole frame is painted here, so the areas are dropped; `areas` is captured by
        // reference, which is how the caller learns of it.
        areas.reset();
        return composeFrame(picture, std::move(recycled));
    });
    return areas;
}

}  // namespace ostrel::display
