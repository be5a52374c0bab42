#pragma once

#include <SDL.h>

#include <map>
#include <optional>
#include <string>
#include <vector>

#include "common/sdl_handles.h"
#include "input_rows.h"

// The element classes of a skin document. Each constructor takes the
// element's attribute map, the skin directory, the skin's image budget where
// it loads an image, and the report for the element's place in the document; it validates in the
// document's fixed attribute order, reports the element's one warning line where one applies and,
// when it stops, why it left the element out; and it sets `success`. The skin keeps only successful
// elements. Positions and sizes are pixels of the background image; positions and stick travel are
// at most MAX_COORDINATE, so a position plus a size or a travel never overflows an int.
namespace ostrel::skin {

class ElementReport;
class FontCache;
class ImageBudget;

using Attributes = std::map<std::string, std::string>;
using NameList = std::vector<std::string>;

// Far beyond the largest image (MAX_IMAGE_SIDE), so an element placed there
// is simply off every background, and small enough that composition can add
// a size and a stick's travel to it in int.
inline constexpr int MAX_COORDINATE = 1 << 20;

struct Colour {
    Uint8 r = 0, g = 0, b = 0;
    bool operator==(const Colour&) const = default;
};

class Background final {
public:
    Background(const Attributes& attributes, const std::string& dir, ImageBudget& images,
               const ElementReport& report);

    bool success = false;
    int line = 0;  // of the element in skin.xml
    std::string name;
    std::string image;      // full path
    std::string rel_image;  // the attribute with slashes, relative to the skin directory
    Colour color;
    // Unscaled. FRAME_PIXEL_FORMAT with blending off when the image has no
    // transparent pixel (composing it is a plain copy), else IMAGE_PIXEL_FORMAT
    // with blending on. Never null once `success` is true.
    common::SurfacePtr img;
    int width = 0;
    int height = 0;
};

// What Detail, Button, Rangebutton, Stick and Analog share: an image drawn
// at a place, on the backgrounds that `targets` and `ignores` allow.
class ImageElement {
public:
    bool enabled(const std::string& background_name) const;

    bool success = false;
    int line = 0;  // of the element in skin.xml
    std::string image;
    // IMAGE_PIXEL_FORMAT with blending on, already scaled to width x height.
    // Never null once `success` is true; with a width or height of 0 it is an
    // empty surface of that size, and blitting it draws nothing.
    common::SurfacePtr img;
    int width = 0;
    int height = 0;
    int x = 0;
    int y = 0;
    std::optional<NameList> targets;
    NameList ignores;

protected:
    ImageElement() = default;
};

class Detail final : public ImageElement {
public:
    Detail(const Attributes& attributes, const std::string& dir, ImageBudget& images,
           const ElementReport& report);

    std::string name;
};

// Whether a button is held, as the newest packet says.
enum class ButtonState { released, pressed };

class Button final : public ImageElement {
public:
    Button(const Attributes& attributes, const std::string& dir, ImageBudget& images,
           const ElementReport& report);
    // Pressed now, or pressed at some packet since the last presented frame.
    bool drawnPressed() const { return state == ButtonState::pressed || latched; }

    ButtonState state = ButtonState::released;
    // Set when a packet presses the button, cleared once a frame has been
    // presented, so that a tap between two frames shows in one of them.
    bool latched = false;
    std::string name;
};

class Rangebutton final : public ImageElement {
public:
    Rangebutton(const Attributes& attributes, const std::string& dir, ImageBudget& images,
                const ElementReport& report);
    // True while value lies within [from x 128, to x 128]; false with neither bound.
    bool pressed() const;
    // Pressed now, or pressed at some packet since the last presented frame.
    bool drawnPressed() const { return latched || pressed(); }

    int value = 0;         // -128..127 for a stick axis, 0..255 for a trigger
    bool latched = false;  // as Button::latched
    std::string name;
    std::optional<double> from;
    std::optional<double> to;
};

class Stick final : public ImageElement {
public:
    Stick(const Attributes& attributes, const std::string& dir, ImageBudget& images,
          const ElementReport& report);

    int xvalue = 0;  // -128..127, 0 is the centre
    int yvalue = 0;
    std::string xname;
    std::string yname;
    int xrange = 0;  // pixel travel at full deflection
    int yrange = 0;
    bool xreverse = false;
    bool yreverse = false;
};

// The way an analog's image is revealed as its value rises: "right" shows
// it from its left edge on, "up" from its bottom edge on, and so on.
enum class RevealDirection { right, left, down, up };

class Analog final : public ImageElement {
public:
    Analog(const Attributes& attributes, const std::string& dir, ImageBudget& images,
           const ElementReport& report);

    int value = 0;  // 0..255
    std::string name;
    RevealDirection direction = RevealDirection::right;
    bool reverse = false;
};

class Counter final {
public:
    // Finds the font through `fonts`, which a batch of skins shares.
    Counter(const Attributes& attributes, const std::string& dir, FontCache& fonts,
            const ElementReport& report);

    // Renders prefix, value and suffix into `surface` (IMAGE_PIXEL_FORMAT,
    // blending on) unless it shows them already; leaves `surface` absent
    // when there is no render_font.
    void updateSurface();
    // Prefix, value and suffix: what the counter shows.
    std::string text() const;
    void setPressed();
    void setReleased();
    void setPressedAnalog();
    void setReleasedAnalog();
    void reset();

    bool success = false;
    int line = 0;  // of the element in skin.xml
    int value = 0;
    bool pressed = false;
    bool pressed_analog = false;
    common::SurfacePtr surface;  // absent until first rendered; may stay absent
    std::string surface_text;    // what `surface` shows
    std::string name;
    int x = 0;
    int y = 0;
    int size = 12;
    std::string font = "Arial";
    common::FontPtr render_font;  // absent when no font could be opened or size is out of 1..1000
    Colour color;
    std::string prefix;
    std::string suffix;
    bool antialias = true;
    std::optional<double> threshold;
};

// Which backgrounds an element is drawn on: those `targets` names when it is
// given, else every one that `ignores` does not name.
bool enabledOn(const std::optional<NameList>& targets, const NameList& ignores,
               const std::string& background_name);

// The font and colour of an element's text, read as a counter's.
struct TextStyle {
    int size = 12;
    std::string font = "Arial";
    common::FontPtr render_font;  // absent when no font could be opened
    Colour color;
    bool antialias = true;
};

// A text rendered once and kept while it stays the same: SDL_ttf's work is
// far dearer than composing.
struct RenderedText {
    // Renders `wanted` (IMAGE_PIXEL_FORMAT, blending on) unless `surface`
    // shows it already; no surface when it is empty or there is no font.
    void update(const TextStyle& style, const std::string& wanted);

    std::string text;
    common::SurfacePtr surface;
};

// What the text elements (history, readout) share with the image elements:
// the backgrounds they are drawn on, their place and their style.
class TextElement {
public:
    bool enabled(const std::string& background_name) const {
        return enabledOn(targets, ignores, background_name);
    }

    bool success = false;
    int line = 0;  // of the element in skin.xml
    int x = 0;
    int y = 0;
    TextStyle style;
    std::optional<NameList> targets;
    NameList ignores;

protected:
    TextElement() = default;
};

// One row of a history as drawn: its inputs and its frame count.
struct HistoryLine {
    RenderedText inputs;
    RenderedText frames;
};

// The latest input rows, newest on top, in a box; the rows themselves are
// the skin's (Skin::input_rows), which every history shows.
class History final : public TextElement {
public:
    History(const Attributes& attributes, const std::string& dir, FontCache& fonts,
            const ElementReport& report);
    // Renders the texts of the rows it shows that changed since the last call.
    void updateLines(const InputRows& input_rows);
    // Pixels from one row's top to the next's.
    int rowHeight() const;

    int width = 0;
    int height = 0;
    int rows = 12;
    double fps = 60.0;
    int frames_width = 0;            // the frame counts' column: "999" at the history's font
    std::vector<HistoryLine> lines;  // the rows shown, newest first
};

enum class ReadoutFormat { value, percent };

// A stick axis's or a trigger's value as text.
class Readout final : public TextElement {
public:
    Readout(const Attributes& attributes, const std::string& dir, FontCache& fonts,
            const ElementReport& report);
    // Prefix, the value in its format and suffix, for the value `shown`
    // (the deadzone already applied).
    std::string textFor(int shown) const;

    std::string name;
    bool trigger = false;  // a trigger's value is 0..255, an axis's -128..127
    ReadoutFormat format = ReadoutFormat::value;
    std::string prefix;
    std::string suffix;
    int value = 0;  // as the packet gave it
    RenderedText text;
};

// The path of a stick over its last frames, drawn as a line in a box whose
// centre is the stick at rest and whose edges are full tilt.
class Trail final {
public:
    Trail(const Attributes& attributes, const std::string& dir, const ElementReport& report);
    bool enabled(const std::string& background_name) const {
        return enabledOn(targets, ignores, background_name);
    }

    bool success = false;
    int line = 0;  // of the element in skin.xml
    std::string xname;
    std::string yname;
    int x = 0;
    int y = 0;
    int width = 0;
    int height = 0;
    int frames = 20;
    Colour color;
    std::optional<NameList> targets;
    NameList ignores;
    StickPath path;
    // The line as the window draws it, made by the display when the path
    // changed (`drawn` false).
    common::SurfacePtr surface;
    bool drawn = false;
};

}  // namespace ostrel::skin
