#pragma once

#include <SDL.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <memory>
#include <string>

#include "common/paths.h"
#include "common/sdl_handles.h"
#include "display/display_state.h"
#include "display/draw.h"
#include "skin/skin.h"
#include "support/png.h"
#include "support/skin_files.h"
#include "support/temp_dir.h"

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
        auto loaded = std::make_unique<skin::Skin>(path, program_.path().string(),
                                                   ostrel::common::standardOutput(false));
        EXPECT_TRUE(loaded->success) << ostrel::testing::skinDocument(type, children);
        return loaded;
    }

private:
    ostrel::testing::ProgramDir program_;
};

// Resource files as the program ships them, in a directory of their own.
class Resources {
public:
    // Where the display is told to find them.
    common::ResourceFiles files() const { return {temp_.path().string(), temp_.file("font.ttf")}; }
    void install() const {
        ostrel::testing::writeSolidPng(temp_.file("icon.png"), 32, 32,
                                       ostrel::testing::Rgb{200, 100, 0});
        std::filesystem::copy_file(MONO_FONT, temp_.file("font.ttf"));
    }
    std::string file(const std::string& name) const { return temp_.file(name); }
    void write(const std::string& name, const std::string& bytes) const {
        temp_.write(name, bytes);
    }

private:
    ostrel::testing::TempDir temp_;
};

// The state one draw needs, around a loaded skin and one of its backgrounds.
struct DrawRig {
    DrawRig(skin::Skin& s, const skin::Background& b, int window_width, int window_height)
        : skin(s), background(b), window(makeFrame(window_width, window_height)) {
        state.gameDisplay = window.get();
        state.window_width = window_width;
        state.window_height = window_height;
    }
    // Paints the window from the picture composed last.
    WindowChange draw(const WindowLayers& layers = {}) {
        DrawContext context{state, settings, skin, background};
        return display::draw(context, layers);
    }
    // Composes the skin's state anew and paints it.
    WindowChange drawPacket() {
        WindowLayers layers;
        layers.compose = true;
        return draw(layers);
    }

    skin::Skin& skin;
    const skin::Background& background;
    common::SurfacePtr window;
    DisplayState state;
    DisplaySettings settings;
};

}  // namespace ostrel::display::fixtures
