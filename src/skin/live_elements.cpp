/*
 * Builds the history, readout and trail elements from their XML attributes and turns live values
 * into the text they show. Each constructor reads its required attributes first and returns at the
 * first one that fails. Optional attributes then fall back to defaults, and success is set as the
 * last step, so a half-read element never counts as loaded. Text goes through RenderedText, which
 * keeps its surface for as long as the wanted text stays the same.
 */
#include <algorithm>
#include <cmath>

#include "attributes.h"
#include "diagnostics.h"
#include "elements.h"
#include "font_lookup.h"
#include "grammar.h"

// The elements that show what the hands are doing as it happens: the input
// history, the readouts and the stick trails.
namespace ostrel::skin {

namespace {

constexpr int DEFAULT_ROWS = 12;
constexpr double DEFAULT_FPS = 60.0;
constexpr double LOWEST_FPS = 1.0;
constexpr double HIGHEST_FPS = 240.0;
constexpr int DEFAULT_TRAIL_FRAMES = 20;

// An absent target leaves the optional unset, which is different from a list that is present:
// enabledOn looks at the ignore list only when the optional is unset.
void readNameLists(const Attributes& attributes, std::optional<NameList>& targets,
                   NameList& ignores) {
    if (const std::string* text = findAttribute(attributes, "target")) {
        targets = splitNameList(*text);
    }
    if (const std::string* text = findAttribute(attributes, "ignore")) {
        ignores = splitNameList(*text);
    }
}

// Size, font, colour and antialias as a counter reads them. A font that
// cannot be opened leaves the element in, showing no text.
void readTextStyle(const Attributes& attributes, FontCache& fonts, const char* kind,
                   TextStyle& style, const ElementReport& report) {
    // Size and font are settled before the font is opened, since the cache is asked for that pair.
    style.size = optionalInt(attributes, "size", report).value_or(style.size);
    style.font = textAttribute(attributes, "font", style.font);
    style.render_font = fonts.open(style.font, style.size);
    if (!style.render_font) {
        report.ignore("no font \"" + style.font + "\" of size " + std::to_string(style.size) +
                      " can be opened (sizes 1 to " + std::to_string(MAX_FONT_SIZE) + "), so the " +
                      kind + " shows no text");
    }
    style.color = colourAttribute(attributes);
    const std::string* antialias = findAttribute(attributes, "antialias");
    style.antialias = antialias ? tobool(*antialias) : true;
}

// A whole number within [lowest, highest]; outside it, or absent, `fallback`.
int intWithin(const Attributes& attributes, const std::string& key, int lowest, int highest,
              int fallback, const ElementReport& report) {
    const std::optional<int> value = optionalInt(attributes, key, report);
    if (!value) return fallback;
    // Both bounds are allowed. A value outside them is not clamped: rows="150" is reported and
    // gives the default 12, not 100.
    if (*value >= lowest && *value <= highest) return *value;
    report.ignore(key + "=\"" + std::to_string(*value) + "\" is outside " + std::to_string(lowest) +
                  " to " + std::to_string(highest) + ", so " + std::to_string(fallback) +
                  " is used");
    return fallback;
}

// The grid on which a history counts how long its rows lasted. The message spells out 1, 240 and
// 60, so it has to change together with the constants.
double fpsAttribute(const Attributes& attributes, const ElementReport& report) {
    const std::optional<double> fps = optionalFloat(attributes, "fps", report);
    if (!fps) return DEFAULT_FPS;
    if (*fps >= LOWEST_FPS && *fps <= HIGHEST_FPS) return *fps;
    report.ignore("fps=\"" + *findAttribute(attributes, "fps") +
                  "\" is outside 1 to 240, so 60 is used");
    return DEFAULT_FPS;
}

// Stops at the first attribute that fails, so the ones after it are neither read nor reported, and
// the outputs may be only partly filled.
bool requireBox(const Attributes& attributes, int& x, int& y, int& width, int& height,
                const ElementReport& report) {
    return requirePosition(attributes, x, y, report) &&
           requireCoordinate(attributes, "width", width, report) &&
           requireCoordinate(attributes, "height", height, report);
}

// A stick has 128 steps below zero and 127 above, so each side gets its own scale and both ends
// reach a full 100: -128 gives -100 and 127 gives 100. A trigger runs from 0 to 255, so 128 gives
// 50. No percent sign is added; a skin can put one in the suffix.
std::string percentText(int value, bool trigger) {
    const double scale = trigger ? 255.0 : (value < 0 ? 128.0 : 127.0);
    return std::to_string(std::lround(value * 100.0 / scale));
}

}  // namespace

// A target list decides alone, even when the background is also in the ignore list. Without one,
// the element is shown on every background not ignored. Names must match exactly.
bool enabledOn(const std::optional<NameList>& targets, const NameList& ignores,
               const std::string& background_name) {
    const auto names = [&](const NameList& list) {
        return std::find(list.begin(), list.end(), background_name) != list.end();
    };
    if (targets) return names(*targets);
    return !names(ignores);
}

// Only the text is compared, not the style, so one RenderedText belongs with one style. After a
// failed rendering the surface is null, and the next call tries again even for the same text.
void RenderedText::update(const TextStyle& style, const std::string& wanted) {
    if (surface && text == wanted) return;
    text = wanted;
    // Dropped before the early returns, so that empty text or a failed rendering leaves nothing
    // rather than the previous text.
    surface.reset();
    if (!style.render_font || wanted.empty()) return;
    const SDL_Color colour{style.color.r, style.color.g, style.color.b, 255};
    TTF_Font* font = style.render_font.get();
    common::SurfacePtr rendered(style.antialias
                                    ? TTF_RenderUTF8_Blended(font, wanted.c_str(), colour)
                                    : TTF_RenderUTF8_Solid(font, wanted.c_str(), colour));
    if (!rendered) return;
    // The two renderers return different pixel formats, the solid one a palette, so both are
    // converted to the one used for images.
    surface.reset(SDL_ConvertSurfaceFormat(rendered.get(), common::IMAGE_PIXEL_FORMAT, 0));
    if (surface) SDL_SetSurfaceBlendMode(surface.get(), SDL_BLENDMODE_BLEND);
}

History::History(const Attributes& attributes, const std::string& /*dir*/, FontCache& fonts,
                 const ElementReport& report) {
    if (!requireBox(attributes, x, y, width, height, report)) return;
    rows = intWithin(attributes, "rows", 1, MAX_HISTORY_ROWS, DEFAULT_ROWS, report);
    readTextStyle(attributes, fonts, "history", style, report);
    // Measured once, for a three-digit frame count; without a font the width keeps its initial
    // value.
    if (style.render_font) TTF_SizeUTF8(style.render_font.get(), "999", &frames_width, nullptr);
    fps = fpsAttribute(attributes, report);
    readNameLists(attributes, targets, ignores);
    success = true;
}

// The font's own line spacing; without a font the configured size stands in.
int History::rowHeight() const {
    return style.render_font ? TTF_FontLineSkip(style.render_font.get()) : style.size;
}

void History::updateLines(const InputRows& input_rows) {
    const std::size_t shown = std::min(input_rows.rows().size(), static_cast<std::size_t>(rows));
    lines.resize(shown);
    for (std::size_t i = 0; i < shown; ++i) {
        lines[i].inputs.update(style, input_rows.rows()[i].label);
        lines[i].frames.update(style, std::to_string(input_rows.frames(i, fps)));
    }
}

Readout::Readout(const Attributes& attributes, const std::string& /*dir*/, FontCache& fonts,
                 const ElementReport& report) {
    if (!requireText(attributes, "name", name, report)) return;
    if (!requirePosition(attributes, x, y, report)) return;
    readTextStyle(attributes, fonts, "readout", style, report);
    // The name's prefix alone decides whether percentages use the trigger scale or the stick
    // scale.
    trigger = name.starts_with("trig");
    if (const std::string* text = findAttribute(attributes, "format")) {
        if (*text == "percent") {
            format = ReadoutFormat::percent;
        } else if (*text != "value") {
            report.ignore("format=\"" + *text +
                          "\" is neither value nor percent, so value is used");
        }
    }
    prefix = textAttribute(attributes, "prefix", "");
    suffix = textAttribute(attributes, "suffix", "");
    readNameLists(attributes, targets, ignores);
    success = true;
}

// With the percent format, prefix "X " and suffix "%", a stick value of -64 becomes "X -50%".
std::string Readout::textFor(int shown) const {
    const std::string number =
        format == ReadoutFormat::percent ? percentText(shown, trigger) : std::to_string(shown);
    return prefix + number + suffix;
}

Trail::Trail(const Attributes& attributes, const std::string& /*dir*/,
             const ElementReport& report) {
    if (!requireText(attributes, "xname", xname, report)) return;
    if (!requireText(attributes, "yname", yname, report)) return;
    if (!requireBox(attributes, x, y, width, height, report)) return;
    // At least 2, since a line needs two points.
    frames = intWithin(attributes, "frames", 2, MAX_TRAIL_FRAMES, DEFAULT_TRAIL_FRAMES, report);
    color = colourAttribute(attributes);
    readNameLists(attributes, targets, ignores);
    // The path was constructed before the attribute was read, so it is replaced by an empty one of
    // the right length. The range check above keeps the cast from meeting a negative number.
    path = StickPath(static_cast<std::size_t>(frames));
    success = true;
}

}  // namespace ostrel::skin
