#include <cmath>

#include "attributes.h"
#include "diagnostics.h"
#include "elements.h"
#include "font_lookup.h"
#include "grammar.h"

namespace ostrel::skin {

namespace {

constexpr int DEFAULT_FONT_SIZE = 12;
constexpr const char* DEFAULT_FONT = "Arial";

// Stick thresholds are fractions of a full deflection of 128, trigger and
// button thresholds fractions of 255.
double thresholdScale(const std::string& counter_name) {
    return counter_name.find("stick") != std::string::npos ? 128.0 : 255.0;
}

// The threshold text by the first rule that fits it: a percentage of the
// scale (truncated), a plain integer, or a decimal fraction of the scale.
std::optional<double> readThreshold(const std::string& text, const std::string& counter_name) {
    const double scale = thresholdScale(counter_name);
    if (!text.empty() && text.back() == '%') {
        const std::string_view number(text.data(), text.size() - 1);
        if (!isfloat(number)) return std::nullopt;
        return std::trunc(tofloat(number) * scale / 100.0);
    }
    if (isint(text)) return toint(text);
    if (isfloat(text)) return tofloat(text) * scale;
    return std::nullopt;
}

// A threshold text that fits no rule is reported; the counter still loads.
std::optional<double> readThresholdAttribute(const Attributes& attributes,
                                             const std::string& counter_name,
                                             const ElementReport& report) {
    const std::string* text = findAttribute(attributes, "threshold");
    if (!text) return std::nullopt;
    const auto threshold = readThreshold(*text, counter_name);
    if (!threshold) report.warn("Warning - unknown value for threshold: " + *text);
    return threshold;
}

}  // namespace

Counter::Counter(const Attributes& attributes, const std::string& /*dir*/, FontCache& fonts,
                 const ElementReport& report) {
    if (!requireText(attributes, "name", name, report)) return;
    if (!requirePosition(attributes, x, y, report)) return;
    size = optionalInt(attributes, "size", report).value_or(DEFAULT_FONT_SIZE);
    font = textAttribute(attributes, "font", DEFAULT_FONT);
    render_font = fonts.open(font, size);
    if (!render_font) {
        report.ignore("no font \"" + font + "\" of size " + std::to_string(size) +
                      " can be opened (sizes 1 to " + std::to_string(MAX_FONT_SIZE) +
                      "), so the counter shows no text");
    }
    color = colourAttribute(attributes);
    prefix = textAttribute(attributes, "prefix", "");
    suffix = textAttribute(attributes, "suffix", "");
    const std::string* antialias_text = findAttribute(attributes, "antialias");
    antialias = antialias_text ? tobool(*antialias_text) : true;
    threshold = readThresholdAttribute(attributes, name, report);
    success = true;
}

void Counter::updateSurface() {
    if (!render_font) {
        surface.reset();
        return;
    }
    const std::string shown = text();
    // Every composition asks, but the text changes only with a press or a
    // reset: rendering it again would cost SDL_ttf's work every frame.
    if (surface && shown == surface_text) return;
    surface_text = shown;
    const SDL_Color colour{color.r, color.g, color.b, 255};
    common::SurfacePtr rendered(
        antialias ? TTF_RenderUTF8_Blended(render_font.get(), shown.c_str(), colour)
                  : TTF_RenderUTF8_Solid(render_font.get(), shown.c_str(), colour));
    if (!rendered) {
        surface.reset();
        return;
    }
    surface.reset(SDL_ConvertSurfaceFormat(rendered.get(), common::IMAGE_PIXEL_FORMAT, 0));
    if (surface) SDL_SetSurfaceBlendMode(surface.get(), SDL_BLENDMODE_BLEND);
}

std::string Counter::text() const {
    return prefix + std::to_string(value) + suffix;
}

void Counter::setPressed() {
    if (pressed) return;
    pressed = true;
    if (pressed_analog) return;
    ++value;
    updateSurface();
}

void Counter::setReleased() {
    pressed = false;
}

void Counter::setPressedAnalog() {
    if (pressed_analog) return;
    pressed_analog = true;
    if (pressed) return;
    ++value;
    updateSurface();
}

void Counter::setReleasedAnalog() {
    pressed_analog = false;
}

void Counter::reset() {
    value = 0;
    updateSurface();
}

}  // namespace ostrel::skin
