#pragma once

#include <SDL.h>

#include <map>
#include <optional>
#include <string>
#include <vector>

#include "common/sdl_handles.h"

// The element classes of a skin document. Each constructor takes the
// element's attribute map and the skin directory, validates in the
// document's fixed attribute order, prints the element's one warning line
// where one applies, and sets `success`; the skin keeps only successful
// elements. Positions and sizes are pixels of the background image; integer
// attributes saturate at INT_MAX, so code that adds to them (a position plus
// a size or a stick's travel) must not do so in int.
namespace ostrel::skin {

class FontCache;

using Attributes = std::map<std::string, std::string>;
using NameList = std::vector<std::string>;

struct Colour {
    Uint8 r = 0, g = 0, b = 0;
    bool operator==(const Colour&) const = default;
};

class Background final {
public:
    Background(const Attributes& attributes, const std::string& dir);

    bool success = false;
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

class Detail final {
public:
    Detail(const Attributes& attributes, const std::string& dir);
    bool enabled(const std::string& background_name) const;

    bool success = false;
    std::string image;
    // IMAGE_PIXEL_FORMAT with blending on, already scaled to width x height.
    // Never null once `success` is true; with a width or height of 0 it is an
    // empty surface of that size, and blitting it draws nothing.
    common::SurfacePtr img;
    int width = 0;
    int height = 0;
    std::string name;
    int x = 0;
    int y = 0;
    std::optional<NameList> targets;
    NameList ignores;
};

class Button final {
public:
    Button(const Attributes& attributes, const std::string& dir);
    bool enabled(const std::string& background_name) const;
    // Pressed now, or pressed at some packet since the last presented frame.
    bool drawnPressed() const { return value == '1' || latched; }

    bool success = false;
    char value = '\0';  // the packet character of the button's bit; pressed when '1'
    // Set when a packet presses the button, cleared once a frame has been
    // presented, so that a tap between two frames shows in one of them.
    bool latched = false;
    std::string image;
    common::SurfacePtr img;  // as Detail::img
    int width = 0;
    int height = 0;
    std::string name;
    int x = 0;
    int y = 0;
    std::optional<NameList> targets;
    NameList ignores;
};

class Rangebutton final {
public:
    Rangebutton(const Attributes& attributes, const std::string& dir);
    bool enabled(const std::string& background_name) const;
    // True while value lies within [_from x 128, to x 128]; false with neither bound.
    bool pressed() const;
    // Pressed now, or pressed at some packet since the last presented frame.
    bool drawnPressed() const { return latched || pressed(); }

    bool success = false;
    int value = 0;         // -128..127 for a stick axis, 0..255 for a trigger
    bool latched = false;  // as Button::latched
    std::string image;
    common::SurfacePtr img;  // as Detail::img
    int width = 0;
    int height = 0;
    std::string name;
    int x = 0;
    int y = 0;
    std::optional<NameList> targets;
    NameList ignores;
    std::optional<double> _from;
    std::optional<double> to;
};

class Stick final {
public:
    Stick(const Attributes& attributes, const std::string& dir);
    bool enabled(const std::string& background_name) const;

    bool success = false;
    int xvalue = 0;  // -128..127, 0 is the centre
    int yvalue = 0;
    std::string image;
    common::SurfacePtr img;  // as Detail::img
    int width = 0;
    int height = 0;
    std::string xname;
    std::string yname;
    int x = 0;
    int y = 0;
    int xrange = 0;  // pixel travel at full deflection
    int yrange = 0;
    std::optional<NameList> targets;
    NameList ignores;
    bool xreverse = false;
    bool yreverse = false;
};

class Analog final {
public:
    Analog(const Attributes& attributes, const std::string& dir);
    bool enabled(const std::string& background_name) const;

    bool success = false;
    int value = 0;  // 0..255
    std::string image;
    common::SurfacePtr img;  // as Detail::img
    int width = 0;
    int height = 0;
    std::string name;
    int x = 0;
    int y = 0;
    std::string direction;  // "left", "right", "up" or "down"
    bool reverse = false;
    std::optional<NameList> targets;
    NameList ignores;
};

class Counter final {
public:
    Counter(const Attributes& attributes, const std::string& dir);
    // The same, finding the font through `fonts` (shared by a batch of skins).
    Counter(const Attributes& attributes, const std::string& dir, FontCache& fonts);

    // Renders prefix, value and suffix into `surface` (IMAGE_PIXEL_FORMAT,
    // blending on); leaves `surface` absent when there is no render_font.
    void updateSurface();
    void setPressed();
    void setReleased();
    void setPressedAnalog();
    void setReleasedAnalog();
    void reset();

    bool success = false;
    int value = 0;
    bool pressed = false;
    bool pressed_analog = false;
    common::SurfacePtr surface;  // absent until first rendered; may stay absent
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

}  // namespace ostrel::skin
