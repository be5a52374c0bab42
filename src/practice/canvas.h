#pragma once

#include <cstdint>
#include <span>
#include <string_view>

// What the timeline draws on: the same calls make the SVG and the PNG. All
// positions are in picture pixels, from the top left corner.
namespace ostrel::practice {

struct Colour {
    std::uint8_t r = 0, g = 0, b = 0;
};

struct Point {
    double x = 0;
    double y = 0;
};

enum class TextAnchor { start, middle, end };

class Canvas {
public:
    virtual ~Canvas() = default;
    // `role` names what is drawn ("press", "lane"...): the SVG's class.
    // `title` (may be empty) is the SVG's tooltip.
    virtual void box(double x, double y, double width, double height, Colour colour,
                     std::string_view role, std::string_view title) = 0;
    // A line one pixel wide across or down the picture.
    virtual void verticalLine(double x, double top, double bottom, Colour colour,
                              std::string_view role) = 0;
    virtual void horizontalLine(double left, double right, double y, Colour colour,
                                std::string_view role) = 0;
    // Straight lines from point to point, x never decreasing.
    virtual void curve(std::span<const Point> points, Colour colour, std::string_view role) = 0;
    // A small triangle pointing down at (x, y): the mark of a press shorter
    // than a frame.
    virtual void mark(double x, double y, Colour colour) = 0;
    // `baseline_y`: where the text's baseline goes.
    virtual void text(double x, double baseline_y, std::string_view text, Colour colour,
                      TextAnchor anchor) = 0;
};

}  // namespace ostrel::practice
