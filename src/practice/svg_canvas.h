#pragma once

#include <string>

#include "canvas.h"

namespace ostrel::practice {

// Collects SVG elements; document() wraps them into a whole SVG file. Every
// box is its own rect element with its role as class, so a press can be
// counted and styled.
class SvgCanvas final : public Canvas {
public:
    SvgCanvas(int width, int height) : width_(width), height_(height) {}

    void box(double x, double y, double width, double height, Colour colour, std::string_view role,
             std::string_view title) override;
    void verticalLine(double x, double top, double bottom, Colour colour,
                      std::string_view role) override;
    void horizontalLine(double left, double right, double y, Colour colour,
                        std::string_view role) override;
    void curve(std::span<const Point> points, Colour colour, std::string_view role) override;
    void mark(double x, double y, Colour colour) override;
    void text(double x, double baseline_y, std::string_view text, Colour colour,
              TextAnchor anchor) override;

    std::string document() const;

private:
    int width_;
    int height_;
    std::string body_;
};

// `text` with &, <, > and quotes escaped.
std::string xmlEscaped(std::string_view text);

}  // namespace ostrel::practice
