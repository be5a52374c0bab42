#include <SDL_image.h>
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

#include "packet_generator.h"
#include "record/recording_format.h"
#include "record/recording_reader.h"
#include "record/render/png_sequence.h"
#include "record/render/render_job.h"
#include "support/skin_files.h"
#include "video_probe.h"

using namespace ostrel;
namespace support = ostrel::testing;

namespace {

// A GameCube skin on a wholly transparent background with a history, a
// trail and a readout, each in a colour of its own.
constexpr int WIDTH = 200;
constexpr int HEIGHT = 120;
constexpr SDL_Rect HISTORY_BOX{4, 4, 120, 112};
constexpr int HISTORY_SIZE = 14;
constexpr SDL_Rect TRAIL_BOX{132, 4, 64, 64};
constexpr SDL_Rect READOUT_AREA{132, 80, 64, 24};
constexpr support::Rgb HISTORY_COLOUR{0x40, 0xc0, 0xff};
constexpr support::Rgb TRAIL_COLOUR{0xff, 0xd3, 0x4d};
constexpr support::Rgb READOUT_COLOUR{0x80, 0xff, 0x80};

std::unique_ptr<skin::Skin> liveSkin(const support::ProgramDir& program) {
    program.writeSkinPng("live/clear.png", WIDTH, HEIGHT, {0, 0, 0}, 0);
    const std::string path = program.writeSkinXml(
        "live",
        "<background name=\"Clear\" image=\"clear.png\" color=\"#102030\"/>\n"
        "<history x=\"4\" y=\"4\" width=\"120\" height=\"112\" rows=\"6\" size=\"14\" "
        "font=\"DejaVu Sans\" colour=\"#40c0ff\"/>\n"
        "<trail xname=\"lstick_x\" yname=\"lstick_y\" x=\"132\" y=\"4\" width=\"64\" "
        "height=\"64\" colour=\"#ffd34d\"/>\n"
        "<readout name=\"lstick_x\" x=\"132\" y=\"80\" size=\"14\" font=\"DejaVu Sans\" "
        "colour=\"#80ff80\"/>",
        "gamecube");
    auto skin =
        std::make_unique<skin::Skin>(path, program.path().string(), common::standardOutput(false));
    EXPECT_TRUE(skin->success);
    return skin;
}

// Half a second at 60 polls: a new set of buttons every five polls while the
// main stick sweeps an arc, so the history fills and the trail bends.
std::string liveRecording() {
    const std::vector<std::vector<std::string>> held = {{"a"},     {"a", "b"}, {},   {"x"},
                                                        {"start"}, {"b", "y"}, {"z"}};
    std::string text =
        record::openingHeader(std::chrono::system_clock::now()) + record::consoleLine("gamecube");
    for (int poll = 0; poll < 30; ++poll) {
        adapter_sim::ControllerState state;
        state.pressed = held[static_cast<std::size_t>(poll / 5) % held.size()];
        const double angle = poll * 0.12;
        state.stick_x = static_cast<int>(std::lround(100 * std::cos(angle)));
        state.stick_y = static_cast<int>(std::lround(100 * std::sin(angle)));
        record::appendPacketLine(text, poll * 16667LL,
                                 adapter_sim::encodePacket(adapter_sim::Console::gamecube, state));
    }
    return text;
}

// A picture as straight RGBA bytes, whichever output it was read from.
struct RgbaPicture {
    int width = 0;
    int height = 0;
    std::vector<std::uint8_t> bytes;
    const std::uint8_t* at(int x, int y) const {
        return bytes.data() + (static_cast<std::size_t>(y) * width + x) * 4;
    }
};

RgbaPicture lastPngFrame(const std::string& folder, long long frames) {
    common::SurfacePtr loaded(IMG_Load(record::PngSequence::framePath(folder, frames - 1).c_str()));
    if (!loaded) return {};
    common::SurfacePtr rgba(SDL_ConvertSurfaceFormat(loaded.get(), SDL_PIXELFORMAT_RGBA32, 0));
    RgbaPicture picture{rgba->w, rgba->h, {}};
    for (int y = 0; y < rgba->h; ++y) {
        const auto* row = static_cast<const std::uint8_t*>(rgba->pixels) + y * rgba->pitch;
        picture.bytes.insert(picture.bytes.end(), row, row + rgba->w * 4);
    }
    return picture;
}

// What the pixels of one element's area hold.
struct Coverage {
    int clear = 0;    // nothing drawn: alpha at most CLEAR
    int solid = 0;    // alpha at least SOLID
    int partial = 0;  // in between: an edge blended by its coverage
    int off_hue = 0;  // solid pixels whose colour is not the element's
    int pixels = 0;
    SDL_Rect inked{};  // the smallest rectangle holding every pixel not clear
};

constexpr int CLEAR = 8;
constexpr int SOLID = 200;

Coverage coverageOf(const RgbaPicture& picture, const SDL_Rect& area, support::Rgb colour,
                    int colour_tolerance) {
    Coverage found;
    int left = area.x + area.w, top = area.y + area.h, right = -1, bottom = -1;
    for (int y = area.y; y < area.y + area.h; ++y) {
        for (int x = area.x; x < area.x + area.w; ++x) {
            const std::uint8_t* p = picture.at(x, y);
            ++found.pixels;
            if (p[3] <= CLEAR) {
                ++found.clear;
                continue;
            }
            left = std::min(left, x), right = std::max(right, x);
            top = std::min(top, y), bottom = std::max(bottom, y);
            if (p[3] < SOLID) {
                ++found.partial;
                continue;
            }
            ++found.solid;
            const bool near = std::abs(p[0] - colour.r) <= colour_tolerance &&
                              std::abs(p[1] - colour.g) <= colour_tolerance &&
                              std::abs(p[2] - colour.b) <= colour_tolerance;
            if (!near) ++found.off_hue;
        }
    }
    if (right >= 0) found.inked = {left, top, right - left + 1, bottom - top + 1};
    return found;
}

// Transparent pixels inside the drawn extent of `area`: text or a line over
// nothing leaves gaps between its strokes; a box painted behind it does not.
int clearWithinInk(const RgbaPicture& picture, const Coverage& coverage) {
    int clear = 0;
    const SDL_Rect& ink = coverage.inked;
    for (int y = ink.y; y < ink.y + ink.h; ++y) {
        for (int x = ink.x; x < ink.x + ink.w; ++x) clear += picture.at(x, y)[3] <= CLEAR;
    }
    return clear;
}

void expectDrawnOverNothing(const RgbaPicture& picture, const std::string& output,
                            int colour_tolerance) {
    ASSERT_GE(picture.width, WIDTH) << output;
    ASSERT_GE(picture.height, HEIGHT) << output;
    struct Area {
        const char* name;
        SDL_Rect box;
        support::Rgb colour;
    };
    const SDL_Rect newest_row{HISTORY_BOX.x, HISTORY_BOX.y, HISTORY_BOX.w, HISTORY_SIZE + 2};
    for (const Area& area :
         {Area{"history", HISTORY_BOX, HISTORY_COLOUR},
          Area{"newest history row", newest_row, HISTORY_COLOUR},
          Area{"trail", TRAIL_BOX, TRAIL_COLOUR}, Area{"readout", READOUT_AREA, READOUT_COLOUR}}) {
        const Coverage c = coverageOf(picture, area.box, area.colour, colour_tolerance);
        const std::string where = output + ", " + area.name;
        EXPECT_GT(c.solid, 5) << where;
        EXPECT_GT(c.partial, 5) << where << ": edges blended by their coverage";
        if (colour_tolerance >= 0) {
            EXPECT_EQ(c.off_hue, 0) << where << ": solid pixels";
        }
        EXPECT_GT(c.clear, c.pixels / 3) << where;
        EXPECT_GT(clearWithinInk(picture, c), c.inked.w * c.inked.h / 4)
            << where << ": nothing painted behind the strokes";
    }
    EXPECT_LE(picture.at(WIDTH / 2, HEIGHT - 2)[3], CLEAR) << output << ": the background";
}

}  // namespace

// Renders to every output that keeps alpha draw the history's text, the
// readout and the trail over nothing: their strokes solid in their own
// colours, their edges partly covering, and everything around and between
// them transparent.
TEST(RenderLiveElements, TransparentOutputsDrawTextAndTrailOverNothing) {
    struct Case {
        const char* output;
        // ProRes loses a little at a glyph's sharp edge; -1: 4:2:0 colour
        // shares one sample between a stroke and the nothing beside it.
        int colour_tolerance;
    };
    const Case cases[] = {{"frames/", 8}, {"out.mov", 24}, {"out.webm", -1}};
    support::ProgramDir program;
    const std::string recording = program.write("session.txt", liveRecording());
    for (const Case& c : cases) {
        auto skin = liveSkin(program);
        const auto opened = record::openRecording(recording);
        ASSERT_TRUE(opened.ok()) << opened.error;
        const record::RecordingSummary summary = record::summariseRecording(*opened.value.file);
        const record::RenderRequest request{
            recording, program.file(c.output), 60, {1.0, true, false}};
        const record::RenderResult result =
            record::renderRecording(request, summary, *skin, skin->backgrounds.at(0), {}, {});
        ASSERT_EQ(result.outcome, record::RenderResult::Outcome::Done) << result.error;
        ASSERT_GE(skin->input_rows.rows().size(), 6u) << "the history is full";

        RgbaPicture picture;
        if (request.output.back() == '/') {
            picture = lastPngFrame(request.output, result.frames);
        } else {
            support::DecodedVideo video = support::decodeVideo(request.output);
            ASSERT_EQ(video.error, "") << c.output;
            ASSERT_TRUE(video.has_alpha) << c.output;
            picture = {video.width, video.height, std::move(video.last)};
        }
        expectDrawnOverNothing(picture, c.output, c.colour_tolerance);
    }
}
