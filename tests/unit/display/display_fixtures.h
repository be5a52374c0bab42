#pragma once

#include <SDL.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <memory>
#include <string>

#include "common/sdl_handles.h"
#include "display/display_state.h"
#include "display/draw.h"
#include "link/link_state.h"
#include "skin/skin.h"
#include "support/png.h"
#include "support/skin_files.h"

// Helpers for drawing tests: skins written to a temporary directory, frame
// surfaces and the state one draw needs.
namespace ostrel::display::fixtures {

inline constexpr const char* MONO_FONT = "/usr/share/fonts/truetype/dejavu/DejaVuSansMono.ttf";

// A surface in the format the display draws its frames in.
inline common::SurfacePtr makeFrame(int width, int height) {
    return ostrel::testing::makeSurface(width, height, common::FRAME_PIXEL_FORMAT);
}

inline void fill(SDL_Surface* surface, ostrel::testing::Rgb c) {
    SDL_FillRect(surface, nullptr, SDL_MapRGB(surface->format, c.r, c.g, c.b));
}

// True when some pixel in [x0, x1) x [y0, y1) differs from `c`.
inline bool anyPixelOtherThan(const SDL_Surface* s, int x0, int y0, int x1, int y1,
                              ostrel::testing::Rgb c) {
    for (int y = std::max(y0, 0); y < std::min(y1, s->h); ++y) {
        for (int x = std::max(x0, 0); x < std::min(x1, s->w); ++x) {
            if (!(ostrel::testing::pixel(s, x, y) == c)) return true;
        }
    }
    return false;
}

// A skin document in a temporary skins tree. `children` are the root's
// child elements as XML text; the images they name are written by the test
// into dir().
class SkinFiles {
public:
    SkinFiles() { std::filesystem::create_directories(dir()); }
    std::string dir() const { return program_.skinPath("test"); }
    std::string image(const std::string& name) const { return dir() + "/" + name; }

    std::unique_ptr<skin::Skin> load(const std::string& type, const std::string& children) {
        const std::string path = program_.writeSkinXml("test", children, type);
        auto loaded = std::make_unique<skin::Skin>(path, program_.path().string());
        EXPECT_TRUE(loaded->success) << ostrel::testing::skinDocument(type, children);
        return loaded;
    }

private:
    ostrel::testing::ProgramDir program_;
};

// The state one draw needs, around a loaded skin and one of its backgrounds.
struct DrawRig {
    DrawRig(skin::Skin& s, const skin::Background& b, int window_width, int window_height)
        : skin(s), background(b), window(makeFrame(window_width, window_height)) {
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
