#include "counter_reader.h"

#include <stdexcept>
#include <string>

#include "scratch_skin.h"
#include "skin/font_lookup.h"

namespace ostrel::e2e {

namespace {

// The counter's text starts this far inside its plate (see writeScratchSkin).
constexpr int TEXT_INSET = 4;

bool isGlyphPixel(const SDL_Surface& text, int x, int y) {
    if (x >= text.w || y >= text.h) return false;
    // A solid rendering has 8 bits a pixel; index 0 is the transparent ground.
    return static_cast<const Uint8*>(text.pixels)[y * text.pitch + x] != 0;
}

}  // namespace

CounterReader::CounterReader() {
    skin::FontCache fonts;
    font_ = fonts.open(COUNTER_FONT, COUNTER_SIZE);
    if (!font_) throw std::runtime_error("cannot open the counter font");
}

std::optional<long> CounterReader::read(WindowProbe& probe, const SDL_Rect& plate, long expected,
                                        long highest) {
    const SDL_Rect area{plate.x + TEXT_INSET, plate.y + TEXT_INSET, plate.w - 2 * TEXT_INSET,
                        plate.h - 2 * TEXT_INSET};
    const std::vector<Rgb> pixels = probe.area(area);
    if (pixels.empty()) return std::nullopt;
    if (shows(pixels, area, expected)) return expected;
    for (long value = highest; value >= 0; --value) {
        if (shows(pixels, area, value)) return value;
    }
    return std::nullopt;
}

bool CounterReader::shows(const std::vector<Rgb>& pixels, const SDL_Rect& area, long value) const {
    const common::SurfacePtr text(
        TTF_RenderUTF8_Solid(font_.get(), std::to_string(value).c_str(), {255, 255, 255, 255}));
    if (!text) return false;
    for (int y = 0; y < area.h; ++y) {
        for (int x = 0; x < area.w; ++x) {
            const Rgb wanted = isGlyphPixel(*text, x, y) ? COUNTER_COLOUR : PLATE_COLOUR;
            if (pixels[static_cast<std::size_t>(y) * area.w + x] != wanted) return false;
        }
    }
    return true;
}

}  // namespace ostrel::e2e
