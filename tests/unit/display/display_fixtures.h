#pragma once

#include <SDL.h>
#include <SDL_image.h>
#include <SDL_ttf.h>
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "common/sdl_handles.h"
#include "display/display_state.h"
#include "display/draw.h"
#include "link/link_state.h"
#include "skin/skin.h"
#include "support/temp_dir.h"

// Helpers for drawing tests: skins written to a temporary directory with
// PNGs made here, plain SDL surfaces and pixel look-ups.
namespace ostrel::display::fixtures {

inline constexpr const char* MONO_FONT = "/usr/share/fonts/truetype/dejavu/DejaVuSansMono.ttf";

struct Rgb {
    Uint8 r = 0, g = 0, b = 0;
    bool operator==(const Rgb&) const = default;
};

inline std::ostream& operator<<(std::ostream& out, const Rgb& c) {
    return out << "rgb(" << int(c.r) << "," << int(c.g) << "," << int(c.b) << ")";
}

inline common::SurfacePtr makeSurface(int width, int height,
                                      Uint32 format = common::FRAME_PIXEL_FORMAT) {
    return common::SurfacePtr(SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, format));
}

inline void fill(SDL_Surface* surface, Rgb c) {
    SDL_FillRect(surface, nullptr, SDL_MapRGB(surface->format, c.r, c.g, c.b));
}

// The colour at (x, y) of a 32-bit surface.
inline Rgb pixel(const SDL_Surface* surface, int x, int y) {
    const auto* row = static_cast<const Uint8*>(surface->pixels) + y * surface->pitch;
    const Uint32 value = reinterpret_cast<const Uint32*>(row)[x];
    Rgb c;
    SDL_GetRGB(value, surface->format, &c.r, &c.g, &c.b);
    return c;
}

// True when some pixel in [x0, x1) x [y0, y1) differs from `c`.
inline bool anyPixelOtherThan(const SDL_Surface* s, int x0, int y0, int x1, int y1, Rgb c) {
    for (int y = std::max(y0, 0); y < std::min(y1, s->h); ++y) {
        for (int x = std::max(x0, 0); x < std::min(x1, s->w); ++x) {
            if (!(pixel(s, x, y) == c)) return true;
        }
    }
    return false;
}

// Writes a PNG whose pixel (x, y) is colour_at(x, y), all of one alpha.
template <typename ColourAt>
void writePng(const std::string& path, int width, int height, ColourAt colour_at,
              Uint8 alpha = 255) {
    common::SurfacePtr image = makeSurface(width, height, SDL_PIXELFORMAT_ARGB8888);
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            const Rgb c = colour_at(x, y);
            auto* row = static_cast<Uint8*>(image->pixels) + y * image->pitch;
            reinterpret_cast<Uint32*>(row)[x] = SDL_MapRGBA(image->format, c.r, c.g, c.b, alpha);
        }
    }
    ASSERT_EQ(IMG_SavePNG(image.get(), path.c_str()), 0) << IMG_GetError();
}

inline void writeSolidPng(const std::string& path, int width, int height, Rgb c) {
    writePng(path, width, height, [c](int, int) { return c; });
}

// Text rendering for the tests of one binary; counters and the fonts of
// the overlay and the menu need it.
class TextRenderingEnvironment : public ::testing::Environment {
public:
    void SetUp() override { ASSERT_EQ(TTF_Init(), 0) << TTF_GetError(); }
    void TearDown() override { TTF_Quit(); }
};

// A skin document in a temporary skins tree. `children` are the root's
// child elements as XML text; the images they name are written by the test
// into dir().
class SkinFiles {
public:
    SkinFiles() { std::filesystem::create_directories(dir()); }
    std::string dir() const { return temp_.file("skins/test"); }
    std::string image(const std::string& name) const { return dir() + "/" + name; }

    std::unique_ptr<skin::Skin> load(const std::string& type, const std::string& children) {
        const std::string xml =
            "<skin name=\"Test\" type=\"" + type + "\">\n" + children + "\n</skin>\n";
        const std::string path = temp_.write("skins/test/skin.xml", xml);
        auto loaded = std::make_unique<skin::Skin>(path, temp_.path().string());
        EXPECT_TRUE(loaded->success) << xml;
        return loaded;
    }

private:
    ostrel::testing::TempDir temp_;
};

// The state one draw needs, around a loaded skin and one of its backgrounds.
struct DrawRig {
    DrawRig(skin::Skin& s, const skin::Background& b, int window_width, int window_height)
        : skin(s), background(b), window(makeSurface(window_width, window_height)) {
        state.gameDisplay = window.get();
        state.window_width = window_width;
        state.window_height = window_height;
    }
    void draw(int force_redraw = 0) {
        DrawContext context{state, link, settings, skin, background};
        display::draw(context, force_redraw);
    }
    // Draws one newly arrived packet's state.
    void drawPacket() {
        link.got_new_packet = true;
        draw();
    }

    skin::Skin& skin;
    const skin::Background& background;
    common::SurfacePtr window;
    DisplayState state;
    link::LinkState link;
    DisplaySettings settings;
};

}  // namespace ostrel::display::fixtures
