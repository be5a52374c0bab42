#pragma once

#include <memory>
#include <string>

#include "canvas.h"
#include "common/result.h"
#include "common/sdl_handles.h"

namespace ostrel::practice {

// Draws into an RGBA surface of its own; encoded() gives the PNG file.
// Text needs SDL_ttf started and the font at `font_path`; without the font
// the picture is drawn without its text.
class PngCanvas final : public Canvas {
public:
    // Fails with SDL's reason when a surface of width x height pixels cannot
    // be made.
    static common::Result<std::unique_ptr<PngCanvas>> create(int width, int height,
                                                             const std::string& font_path);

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

    // The PNG file's bytes.
    common::Result<std::string> encoded() const;
    const SDL_Surface* surface() const { return surface_.get(); }

private:
    PngCanvas(common::SurfacePtr surface, const std::string& font_path);
    void fill(int left, int top, int right, int bottom, Colour colour);
    void segment(Point from, Point to, Colour colour);

    common::SurfacePtr surface_;
    common::FontPtr font_;
};

}  // namespace ostrel::practice
