/*
 * Builds a skin with known pixels for the rendering tests, together with helpers to write
 * recordings and compare colours. RenderSkin writes the images and the XML into a program folder
 * of its own and then loads them, so a test can press buttons and render without files from
 * outside. The size, colour and probe point constants describe that same picture and must change
 * with it. recordingText supplies the packets, while rgbaAt and near check the rendered pixels.
 */
#pragma once

#include <SDL.h>
#include <SDL_image.h>
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "record/recording_format.h"
#include "skin/skin.h"
#include "support/png.h"
#include "support/skin_files.h"

// A small NES skin for rendering tests: a 65 x 21 background whose left
// part (x < 32) is opaque grey and whose right part is fully transparent,
// over the colour #102030; button "a" is opaque red over the grey part,
// button "b" half-transparent blue over the transparent part.
namespace ostrel::record::fixtures {

// Both sides are odd on purpose, so padding to even sides shows up as 66 x 22.
inline constexpr int WIDTH = 65;
inline constexpr int HEIGHT = 21;
inline constexpr testing::Rgb GREY{90, 90, 90};
inline constexpr testing::Rgb RED{200, 40, 40};
inline constexpr testing::Rgb BLUE{0, 0, 255};
inline constexpr testing::Rgb BACKGROUND_COLOUR{0x10, 0x20, 0x30};
// Button a covers 2 to 9 both ways, and button b covers x 50 to 57 and y 2 to 9, so these points
// sit well inside, away from blurred edges.
inline constexpr SDL_Point A_PIXEL{5, 5};        // inside button a
inline constexpr SDL_Point B_PIXEL{53, 5};       // inside button b
inline constexpr SDL_Point CLEAR_PIXEL{60, 18};  // transparent, no element

inline void writeHalfTransparentBackground(const std::string& path) {
    common::SurfacePtr image = testing::makeSurface(WIDTH, HEIGHT, SDL_PIXELFORMAT_ARGB8888);
    // The whole image is cleared to zero alpha first; the grey fill then covers columns 0 to 31
    // and leaves the rest as holes.
    SDL_FillRect(image.get(), nullptr, SDL_MapRGBA(image->format, 0, 0, 0, 0));
    SDL_Rect left{0, 0, 32, HEIGHT};
    SDL_FillRect(image.get(), &left, SDL_MapRGBA(image->format, GREY.r, GREY.g, GREY.b, 255));
    // A fatal assertion needs a function that returns void, and it ends just this helper, not the
    // test that called it.
    ASSERT_EQ(IMG_SavePNG(image.get(), path.c_str()), 0) << IMG_GetError();
}

class RenderSkin {
public:
    // The images have to be on disk before the skin is loaded from the XML that names them.
    RenderSkin() {
        const std::string dir = program_.skinPath("render");
        std::filesystem::create_directories(dir);
        writeHalfTransparentBackground(dir + "/bg.png");
        testing::writeSolidPng(dir + "/a.png", 8, 8, RED);
        // The last argument is the alpha, 128 of 255, which makes the button about half covering.
        testing::writeSolidPng(dir + "/b.png", 8, 8, BLUE, 128);
        const std::string path =
            program_.writeSkinXml("render",
                                  "<background name=\"Half\" image=\"bg.png\" color=\"#102030\"/>\n"
                                  "<button name=\"a\" image=\"a.png\" x=\"2\" y=\"2\"/>\n"
                                  "<button name=\"b\" image=\"b.png\" x=\"50\" y=\"2\"/>",
                                  "nes");
        skin = std::make_unique<skin::Skin>(path, program_.path().string(),
                                            ostrel::common::standardOutput(false));
        EXPECT_TRUE(skin->success);
    }
    std::string dir() const { return program_.skinPath("render"); }
    std::string programDir() const { return program_.path().string(); }
    skin::Background& background() { return skin->backgrounds.at(0); }
    // Loads the same files into a separate Skin, with button states independent of the member
    // below.
    std::unique_ptr<skin::Skin> load() const {
        return std::make_unique<skin::Skin>(dir() + "/skin.xml", programDir(),
                                            ostrel::common::standardOutput(false));
    }

    std::unique_ptr<skin::Skin> skin;

private:
    testing::ProgramDir program_;
};

// One packet: its time in milliseconds from the start and its bits as text.
struct Timed {
    double ms;
    const char* bits;
};

// A NES recording of `packets`.
inline std::string recordingText(const std::vector<Timed>& packets) {
    std::string text = "# Ostrel input recording\n# version: 1\n# started: test\n# console: nes\n";
    // Milliseconds become microseconds here, so 40.0 is passed on as 40000 and written as 40.000.
    // The packets must be listed in time order and hold 8 bits each, or the reader rejects the
    // text.
    for (const Timed& p : packets)
        appendPacketLine(text, static_cast<std::int64_t>(p.ms * 1000), p.bits);
    return text;
}

struct Rgba {
    int r = 0, g = 0, b = 0, a = 0;
};

// Decodes through the surface's own pixel format, so it works for whatever channel order the
// surface has.
inline Rgba rgbaAt(const SDL_Surface* surface, int x, int y) {
    Uint8 r, g, b, a;
    SDL_GetRGBA(testing::pixelValue(surface, x, y), surface->format, &r, &g, &b, &a);
    return {r, g, b, a};
}

// Compares each channel by itself, alpha included. With a tolerance of 4, an alpha of 124 matches
// 128 and 123 does not; a tolerance of 0 asks for equality. Returning an AssertionResult lets a
// failed EXPECT_TRUE print both colours.
inline ::testing::AssertionResult near(Rgba actual, Rgba expected, int tolerance) {
    const bool close = std::abs(actual.r - expected.r) <= tolerance &&
                       std::abs(actual.g - expected.g) <= tolerance &&
                       std::abs(actual.b - expected.b) <= tolerance &&
                       std::abs(actual.a - expected.a) <= tolerance;
    if (close) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure()
           << "rgba(" << actual.r << "," << actual.g << "," << actual.b << "," << actual.a
           << ") is not within " << tolerance << " of rgba(" << expected.r << "," << expected.g
           << "," << expected.b << "," << expected.a << ")";
}

}  // namespace ostrel::record::fixtures
