#pragma once

#include <string>

#include "canvas.h"
#include "common/sdl_handles.h"
#include "record/png_encoder.h"

namespace ostrel::practice {

// Draws into an RGBA surface of its own; encoded() gives the PNG file.
// Text needs SDL_ttf started and the font at `font_path`; without the font
// the picture is drawn without its text.
class PngCanvas final : public Canvas {
public:
    PngCanvas(int width, int height, const std::string& font_path);

    // False when the surface could not be made (error() says why).
    bool ready() const { return surface_ != nullptr; }
    const std::string& error() const { return error_; }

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

    record::PngFile encoded() const;
    const SDL_Surface* surface() const { return surface_.get(); }

private:
    void fill(int left, int top, int right, int bottom, Colour colour);
    void segment(Point from, Point to, Colour colour);

    common::SurfacePtr surface_;
    common::FontPtr font_;
    std::string error_;
};

}  // namespace ostrel::practice
