#pragma once

#include <optional>

#include "common/sdl_handles.h"
#include "window_probe.h"

// Reads the number the "a" counter shows. The scratch skins draw it without
// antialiasing on a plain plate, so a number rendered here with the same
// font and size matches the screen pixel for pixel, or not at all.
namespace ostrel::e2e {

class CounterReader final {
public:
    // Needs TTF_Init; throws when the font cannot be opened.
    CounterReader();

    // The number shown in `plate`, tried first as `expected` and then from
    // `highest` down to 0; absent when none matches.
    std::optional<long> read(WindowProbe& probe, const SDL_Rect& plate, long expected,
                             long highest);

private:
    bool shows(const std::vector<Rgb>& pixels, const SDL_Rect& area, long value) const;

    common::FontPtr font_;
};

}  // namespace ostrel::e2e
