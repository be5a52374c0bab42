/*
 * Renders recordings to PNG frames and to video, and measures what reaches the finished files. A
 * small artwork full of hard colour edges and soft alpha is made into a skin and rendered once as
 * PNG, which serves as the reference. The same recording is then rendered in each video format,
 * decoded again and compared with that reference pixel by pixel, within limits set for each
 * format. A separate test renders a bundled skin and looks at the alpha of a few chosen pixels.
 */
#include <SDL_image.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <iostream>

#include "record/render/png_sequence.h"
#include "record/render/render_job.h"
#include "render_fixture.h"
#include "skin/discovery.h"
#include "support/recorded_output.h"
#include "video_probe.h"

// Each video format against the PNG frame of the same moment: the colours
// and the alpha of artwork edges survive the conversion to video.
namespace ostrel::record {
namespace {

namespace support = ostrel::testing;

// The sizes below depend on this value: at 48 the ramps stay within a byte, with green reaching 40
// + 47 * 4 = 228 and blue 47 * 5 = 235.
constexpr int SIDE = 48;

// Opaque stripes of saturated colours two pixels wide over the top half
// (every edge a hard colour edge), and below them a colour and alpha ramp,
// as the anti-aliased edge of a controller on a transparent background.
void writeEdgeArtwork(const std::string& path) {
    const support::Rgb STRIPES[] = {{53, 181, 106},  {230, 30, 40}, {20, 200, 230},
                                    {250, 250, 250}, {10, 10, 10},  {140, 140, 140}};
    common::SurfacePtr image = support::makeSurface(SIDE, SIDE, SDL_PIXELFORMAT_RGBA32);
    for (int y = 0; y < SIDE; ++y) {
        // The pitch is in bytes and the pointer steps by four-byte pixels, hence the division.
        // Rows may be padded, so the width cannot be used in its place.
        auto* row = static_cast<Uint32*>(image->pixels) + y * image->pitch / 4;
        for (int x = 0; x < SIDE; ++x) {
            const bool stripes = y < SIDE / 2;
            // Dividing by 2 makes each stripe two pixels wide, and the six colours repeat every 12
            // pixels: x = 12 gives 6 % 6 = 0, the first colour again.
            const support::Rgb c =
                stripes ? STRIPES[(x / 2) % 6] : support::Rgb{200, Uint8(40 + x * 4), Uint8(y * 5)};
            // The ramp runs from 0 at the left edge to exactly 255 at x = 47, so in the lower half
            // only the last column is fully opaque.
            const Uint8 alpha = stripes ? 255 : Uint8(x * 255 / (SIDE - 1));
            row[x] = SDL_MapRGBA(image->format, c.r, c.g, c.b, alpha);
        }
    }
    ASSERT_EQ(IMG_SavePNG(image.get(), path.c_str()), 0) << IMG_GetError();
}

struct Difference {
    int opaque_rgb = 0;  // the largest RGB channel difference where the frame is opaque
    double mean_rgb = 0;
    int alpha = 0;  // the largest alpha difference anywhere
};

// The frame must be in RGBA32, as the bytes are read by position, and the video must be at least
// as large as the frame, since the loops follow the frame's size.
Difference compare(const support::DecodedVideo& video, const SDL_Surface* frame) {
    Difference difference;
    long long sum = 0;
    int counted = 0;
    for (int y = 0; y < frame->h; ++y) {
        const auto* row = static_cast<const Uint8*>(frame->pixels) + y * frame->pitch;
        for (int x = 0; x < frame->w; ++x) {
            const Uint8* want = row + x * 4;
            const std::uint8_t* got = video.at(x, y);
            difference.alpha = std::max(difference.alpha, std::abs(got[3] - want[3]));
            // Alpha is compared before this line for every pixel, colour only after it. Where the
            // artwork is partly or wholly clear, the colour stored beneath may differ without
            // counting.
            if (want[3] != 255) continue;
            for (int c = 0; c < 3; ++c) {
                const int off = std::abs(got[c] - want[c]);
                difference.opaque_rgb = std::max(difference.opaque_rgb, off);
                sum += off;
                ++counted;
            }
        }
    }
    // The mean is per channel, not per pixel: each opaque pixel adds three to the count. A frame
    // without opaque pixels gives 0 instead of a division by zero.
    difference.mean_rgb = counted ? double(sum) / counted : 0;
    return difference;
}

std::unique_ptr<skin::Skin> edgeSkin(support::ProgramDir& program) {
    const std::string dir = program.skinPath("edges");
    std::filesystem::create_directories(dir);
    writeEdgeArtwork(dir + "/edges.png");
    const std::string path =
        program.writeSkinXml("edges", "<background name=\"Edges\" image=\"edges.png\"/>\n", "nes");
    return std::make_unique<skin::Skin>(path, program.path().string(),
                                        ostrel::common::standardOutput(false));
}

TEST(VideoAccuracy, FramesDecodeCloseToThePngFrameAndAreTaggedBt709) {
    // Limits on the 0 to 255 scale. A max_alpha of 0 also marks a format rendered without
    // transparency, for which alpha is not checked.
    struct Case {
        const char* name;
        int max_opaque_rgb;  // 4:2:0 halves the chroma: hard colour edges blur by design
        double max_mean_rgb;
        int max_alpha;
    };
    const Case cases[] = {
        {"out.MOV", 12, 2.0, 4},
        {"out.webm", 24, 3.0, 4},
        {"out.mp4", 24, 5.0, 0},
    };
    support::ProgramDir program;
    const std::unique_ptr<skin::Skin> skin = edgeSkin(program);
    ASSERT_TRUE(skin->success);
    support::TempDir out;
    // Both packets carry the same released buttons, so the input does not change over the 100
    // milliseconds.
    const std::string recording =
        out.write("session.txt", fixtures::recordingText({{0.0, "00000000"}, {100.0, "00000000"}}));
    // Each call opens the recording afresh, and the path given as output decides between a folder
    // of frames and a video file.
    const auto render = [&](const std::string& output, bool transparent) {
        RenderRequest request{recording, output, 30, {1.0, transparent, false}};
        const auto opened = openRecording(recording);
        const RenderResult result = renderRecording(request, summariseRecording(*opened.value.file),
                                                    *skin, skin->backgrounds.at(0), {}, {});
        EXPECT_EQ(result.outcome, RenderResult::Outcome::Done) << result.error;
    };
    render(out.file("frames") + "/", true);
    const std::string last_png = PngSequence::framePath(out.file("frames") + "/", 1);
    const common::SurfacePtr loaded(IMG_Load(last_png.c_str()));
    ASSERT_TRUE(loaded) << last_png;
    // The loader picks a pixel format to suit the file; converting gives the four-byte layout that
    // compare relies on.
    const common::SurfacePtr frame(
        SDL_ConvertSurfaceFormat(loaded.get(), SDL_PIXELFORMAT_RGBA32, 0));

    for (const Case& c : cases) {
        // The MOV and WebM cases are rendered with transparency, the MP4 without.
        const bool transparent = c.max_alpha > 0;
        render(out.file(c.name), transparent);
        const support::DecodedVideo video = support::decodeVideo(out.file(c.name));
        ASSERT_EQ(video.error, "") << c.name;
        ASSERT_GE(video.width, SIDE);
        // The MP4 has no alpha: only the frame's opaque pixels are compared.
        const Difference d = compare(video, frame.get());
        EXPECT_LE(d.opaque_rgb, c.max_opaque_rgb) << c.name;
        EXPECT_LE(d.mean_rgb, c.max_mean_rgb) << c.name;
        if (transparent) {
            EXPECT_LE(d.alpha, c.max_alpha) << c.name;
        }
        std::cout << c.name << ": opaque RGB off by at most " << d.opaque_rgb << ", mean "
                  << d.mean_rgb << ", alpha off by at most " << d.alpha << "\n";
        // The tags tell a player how to turn the stored values back into RGB. With a wrong or
        // absent tag the same data could be shown in shifted colours, even though the decoded
        // pixels matched here.
        EXPECT_EQ(video.colour_space, AVCOL_SPC_BT709) << c.name;
        EXPECT_EQ(video.primaries, AVCOL_PRI_BT709) << c.name;
        EXPECT_EQ(video.transfer, AVCOL_TRC_BT709) << c.name;
        EXPECT_EQ(video.range, AVCOL_RANGE_MPEG) << c.name;
    }
}

// The bundled skins' Transparent background renders as the controller over
// nothing: a creator lays the frames over footage without a keyer.
TEST(VideoAccuracy, BundledTransparentBackgroundRendersClearAroundTheController) {
    const support::RecordedOutput printed;
    // The bundled skins are looked up from the source folder named in the environment, so the
    // variable must be set for this test.
    const auto skins = skin::discoverSkins(std::getenv("OSTREL_SOURCE_DIR"), printed.output());
    const auto cube = std::find_if(skins.begin(), skins.end(), [](const auto& skin) {
        return skin->name.find("2x") == std::string::npos &&
               skin->console == common::Console::gamecube;
    });
    ASSERT_NE(cube, skins.end());
    // The iterator points into the skin's own list of backgrounds, so the discovered skins must
    // stay alive until the render is done.
    const auto clear =
        std::find_if((*cube)->backgrounds.begin(), (*cube)->backgrounds.end(),
                     [](const skin::Background& b) { return b.name == "Transparent"; });
    ASSERT_NE(clear, (*cube)->backgrounds.end());

    support::TempDir out;
    std::string text =
        "# Ostrel input recording\n# version: 1\n# started: test\n"
        "# console: gamecube\n";
    // A packet of 16 + 32 + 16 = 64 bits. The middle holds four bytes with only the top bit set,
    // 128 each, which puts both sticks at their centre.
    const std::string released =
        std::string(16, '0') + "10000000100000001000000010000000" + std::string(16, '0');
    for (const std::int64_t us : {0, 100000}) appendPacketLine(text, us, released);
    const std::string recording = out.write("session.txt", text);
    RenderRequest request{recording, out.file("frames") + "/", 30, {1.0, true, false}};
    const auto opened = openRecording(recording);
    const RenderResult result =
        renderRecording(request, summariseRecording(*opened.value.file), **cube, *clear, {}, {});
    ASSERT_EQ(result.outcome, RenderResult::Outcome::Done) << result.error;
    // Counting starts at 0, so this is the second frame, about 33 milliseconds in.
    const std::string first = PngSequence::framePath(request.output, 1);
    const common::SurfacePtr loaded(IMG_Load(first.c_str()));
    ASSERT_TRUE(loaded) << first;
    const common::SurfacePtr frame(
        SDL_ConvertSurfaceFormat(loaded.get(), SDL_PIXELFORMAT_RGBA32, 0));
    const auto alpha = [&](int x, int y) {
        // In RGBA32 the fourth byte of a pixel is its alpha.
        return static_cast<const Uint8*>(frame->pixels)[y * frame->pitch + x * 4 + 3];
    };
    // Two opposite corners must be fully clear and the centre, where the controller is drawn,
    // fully opaque. Checking both rules out an empty frame as well as a filled background.
    EXPECT_EQ(alpha(0, 0), 0);
    EXPECT_EQ(alpha(frame->w - 1, frame->h - 1), 0);
    EXPECT_EQ(alpha(frame->w / 2, frame->h / 2), 255);
}

}  // namespace
}  // namespace ostrel::record
