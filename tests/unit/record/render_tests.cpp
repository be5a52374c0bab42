/*
 * Tests the way from a recording to finished pictures or video, from the single parts up to the
 * whole job. PNG encoding and FrameRenderer are checked pixel by pixel, then renderRecording runs
 * complete jobs whose files are decoded again. A job takes a request, a summary of the same
 * recording, a skin with one of its backgrounds, and optional hooks. Frame timing, stopping early,
 * clean-up after failures and the progress text are covered as well.
 */
#include <SDL_image.h>
#include <gtest/gtest.h>

#include <cstring>
#include <random>
#include <vector>

#include "display/composition.h"
#include "record/render/frame_renderer.h"
#include "record/render/frame_sink.h"
#include "record/render/png_encoder.h"
#include "record/render/png_sequence.h"
#include "record/render/progress_bar.h"
#include "record/render/render_job.h"
#include "render_fixture.h"
#include "video_probe.h"

using namespace ostrel;
namespace support = ostrel::testing;
using namespace ostrel::record;
using namespace ostrel::record::fixtures;

namespace {

// Reads the PNG straight from memory and returns null if it cannot be decoded. IMG_LoadPNG_RW
// leaves the source open, so it is closed here before the result is checked. The conversion to
// RGBA32 gives the same byte order as the encoded frames, which samePixels relies on.
common::SurfacePtr decodePng(const std::string& bytes) {
    SDL_RWops* source = SDL_RWFromConstMem(bytes.data(), static_cast<int>(bytes.size()));
    common::SurfacePtr image(IMG_LoadPNG_RW(source));
    SDL_RWclose(source);
    if (!image) return nullptr;
    return common::SurfacePtr(SDL_ConvertSurfaceFormat(image.get(), SDL_PIXELFORMAT_RGBA32, 0));
}

// Both surfaces must use the same format with 4 bytes a pixel. Rows are compared one at a time
// over width times 4 bytes, because the two pitches may differ and the padding behind a row holds
// no picture data.
bool samePixels(const SDL_Surface* a, const SDL_Surface* b) {
    if (a->w != b->w || a->h != b->h) return false;
    for (int y = 0; y < a->h; ++y) {
        const auto* row_a = static_cast<const Uint8*>(a->pixels) + y * a->pitch;
        const auto* row_b = static_cast<const Uint8*>(b->pixels) + y * b->pitch;
        if (std::memcmp(row_a, row_b, static_cast<std::size_t>(a->w) * 4) != 0) return false;
    }
    return true;
}

// Summarising reads through a stream opened just for it; the render later gets the path, not this
// stream. The recording has to exist, since the file pointer is used without a check.
RecordingSummary summaryOf(const std::string& path) {
    const auto recording = openRecording(path);
    return summariseRecording(*recording.value.file);
}

}  // namespace

TEST(PngEncoder, FramesDecodeToTheirOwnPixelsAsTheyChange) {
    // A single pixel, narrow and wide frames, and a frame whose rows lie
    // further apart than their pixels (a padded pitch). One encoder goes
    // through all of them, as through a render: it reuses the bands a frame
    // left unchanged and must start afresh when the size changes.
    struct Case {
        int width, height, pitch_padding;
    };
    PngEncoder encoder;
    for (const Case& c :
         {Case{1, 1, 0}, Case{64, 3, 0}, Case{65, 7, 12}, Case{200, 40, 4}, Case{200, 41, 4}}) {
        // Sized in 4 byte pixels, padding included: 65 x 7 with 12 bytes of padding has a pitch of
        // 272, so 272 * 7 / 4 = 476 entries. SDL does not copy this memory for the surface, so the
        // buffer has to outlive it.
        std::vector<Uint32> buffer(static_cast<std::size_t>(c.width * 4 + c.pitch_padding) *
                                   c.height / 4);
        common::SurfacePtr frame(SDL_CreateRGBSurfaceWithFormatFrom(
            buffer.data(), c.width, c.height, 32, c.width * 4 + c.pitch_padding,
            SDL_PIXELFORMAT_RGBA32));
        ASSERT_TRUE(frame) << SDL_GetError();
        // A fixed seed makes each run draw the same pixels, so a failure can be repeated.
        std::mt19937 random(c.width);
        SDL_FillRect(frame.get(), nullptr, SDL_MapRGBA(frame->format, 10, 20, 30, 40));
        for (int round = 0; round < 7; ++round) {
            // Flat areas, noisy pixels of any alpha and a moving half-covering
            // block, then a last round that changes nothing.
            for (int i = 0; i < 20 && round < 6; ++i) {
                const int x = static_cast<int>(random() % c.width);
                const int y = static_cast<int>(random() % c.height);
                auto* row = static_cast<Uint8*>(frame->pixels) + y * frame->pitch;
                reinterpret_cast<Uint32*>(row)[x] = random();
            }
            // The block moves 7 pixels right and 1 down each round and wraps at the frame's sides;
            // in the 65 x 7 frame round 3 puts it at 21,3. SDL clips whatever reaches over the
            // edge, which also makes it usable on the 1 x 1 frame.
            SDL_Rect block{round * 7 % c.width, round % c.height, 9, 2};
            if (round < 6) {
                SDL_FillRect(frame.get(), &block, SDL_MapRGBA(frame->format, 255, round, 0, 128));
            }
            const PngFile png = encoder.encode(static_cast<const std::uint8_t*>(frame->pixels),
                                               frame->w, frame->h, frame->pitch);
            ASSERT_TRUE(png.ok()) << png.error;
            common::SurfacePtr back = decodePng(png.value);
            ASSERT_TRUE(back) << IMG_GetError();
            EXPECT_TRUE(samePixels(frame.get(), back.get()))
                << c.width << "x" << c.height << ", round " << round;
        }
        // The one-off function has no earlier frame to build on, so it must give the same pixels
        // as the reused encoder did.
        const PngFile alone = encodePng(static_cast<const std::uint8_t*>(frame->pixels), frame->w,
                                        frame->h, frame->pitch);
        ASSERT_TRUE(alone.ok()) << alone.error;
        common::SurfacePtr back = decodePng(alone.value);
        ASSERT_TRUE(back) << IMG_GetError();
        EXPECT_TRUE(samePixels(frame.get(), back.get())) << "a single picture";
    }
}

TEST(FrameRenderer, TransparentFramesKeepTheBackgroundsHolesAndElementColours) {
    RenderSkin fixture;
    fixture.skin->parsePacket("11000000");  // a and b pressed
    display::DisplaySettings settings;
    // The options are the scale, whether the background stays transparent, and whether the sides
    // are made even.
    FrameRenderer transparent(*fixture.skin, fixture.background(), settings, {1.0, true, false});
    SDL_Surface* frame = transparent.render();
    ASSERT_TRUE(frame);
    EXPECT_EQ(frame->w, WIDTH);
    EXPECT_TRUE(near(rgbaAt(frame, CLEAR_PIXEL.x, CLEAR_PIXEL.y), {0, 0, 0, 0}, 0));
    // The point 20,15 is opaque grey with no button over it, so its colour and full alpha must
    // survive exactly.
    EXPECT_TRUE(near(rgbaAt(frame, 20, 15), {GREY.r, GREY.g, GREY.b, 255}, 0));
    EXPECT_TRUE(near(rgbaAt(frame, A_PIXEL.x, A_PIXEL.y), {RED.r, RED.g, RED.b, 255}, 0));
    // Half-transparent blue over nothing stays blue, half covering.
    EXPECT_TRUE(near(rgbaAt(frame, B_PIXEL.x, B_PIXEL.y), {0, 0, 255, 128}, 4));
    // The transparent picture leaves out the background's colour, yet the skin belongs to the
    // caller and must still have it afterwards.
    EXPECT_EQ(fixture.background().color, (skin::Colour{0x10, 0x20, 0x30}))
        << "the colour is put back";

    FrameRenderer opaque(*fixture.skin, fixture.background(), settings, {1.0, false, true});
    frame = opaque.render();
    ASSERT_TRUE(frame);
    EXPECT_EQ(frame->w, WIDTH + 1) << "padded to even sides";
    EXPECT_TRUE(near(rgbaAt(frame, CLEAR_PIXEL.x, CLEAR_PIXEL.y), {0x10, 0x20, 0x30, 255}, 0));
    // Column 65 and row 21 lie just outside the 65 x 21 picture, so this pixel exists solely
    // through padding, which takes the background colour.
    EXPECT_TRUE(near(rgbaAt(frame, WIDTH, HEIGHT), {0x10, 0x20, 0x30, 255}, 0));
    // Exactly what the live window composes.
    common::SurfacePtr live = display::composeFrame(*fixture.skin, fixture.background(), settings);
    for (const SDL_Point p : {A_PIXEL, B_PIXEL, CLEAR_PIXEL, SDL_Point{20, 15}}) {
        const support::Rgb c = support::pixel(live.get(), p.x, p.y);
        EXPECT_TRUE(near(rgbaAt(frame, p.x, p.y), {c.r, c.g, c.b, 255}, 0));
    }
}

TEST(FrameRenderer, ScalesThePictureAndRoundsTheSize) {
    EXPECT_EQ(renderSize(65, 21, {2.0, false, false}).x, 130);
    // Half of 65 is 32.5, which rounds up to 33; asking for even sides raises that to 34. In the
    // last case 21 * 0.001 would round to nothing, so the height is held at the smallest even
    // size, 2.
    EXPECT_EQ(renderSize(65, 21, {0.5, false, false}).x, 33);
    EXPECT_EQ(renderSize(65, 21, {0.5, false, true}).x, 34);
    EXPECT_EQ(renderSize(65, 21, {0.001, false, true}).y, 2);
}

TEST(RenderJob, FrameNShowsEveryPacketUpToItsTime) {
    // The last frame is the first one at or after the last packet. At 60 a second, 999999
    // microseconds fall just before frame 60, so frames 0 to 60 are needed, 61 in all. A packet at
    // 1 microsecond already needs frame 1, and a recording that ends at 0 still gets one frame.
    EXPECT_EQ(frameCount(0, 60), 1);
    EXPECT_EQ(frameCount(1000000, 60), 61);
    EXPECT_EQ(frameCount(999999, 60), 61);
    EXPECT_EQ(frameCount(1, 60), 2);
    // Frame 1 is due at 16666.67 microseconds, cut down to whole ones.
    EXPECT_EQ(frameTimeUs(1, 60), 16666);
    EXPECT_EQ(frameTimeUs(3, 60), 50000);

    RenderSkin fixture;
    support::TempDir out;
    const std::string recording =
        out.write("session.txt", recordingText({
                                     {0.0, "10000000"},   // a
                                     {40.0, "11000000"},  // b tapped between frames 0 and 1
                                     {60.0, "10000000"},
                                     {150.0, "00000000"},  // a released between frames 1 and 2
                                     {200.0, "01000000"},  // b, exactly at frame 2
                                 }));
    // At 10 frames a second, frames 0, 1 and 2 fall at 0, 100 and 200 ms. The slash at the end of
    // the output asks for PNG files.
    RenderRequest request{recording, out.file("frames") + "/", 10, {}};
    const RenderResult result =
        renderRecording(request, summaryOf(recording), *fixture.skin, fixture.background(), {}, {});
    ASSERT_EQ(result.outcome, RenderResult::Outcome::Done) << result.error;
    EXPECT_EQ(result.frames, 3);
    const bool a_shown[] = {true, true, false};
    // Button b is down from 40 to 60 ms and already up again at 100 ms, but frame 1 still shows
    // it: a press shorter than a frame must not vanish.
    const bool b_shown[] = {false, true, true};
    for (int n = 0; n < 3; ++n) {
        common::SurfacePtr frame(IMG_Load(PngSequence::framePath(request.output, n).c_str()));
        ASSERT_TRUE(frame) << IMG_GetError();
        EXPECT_EQ(support::pixel(frame.get(), A_PIXEL.x, A_PIXEL.y) == RED, a_shown[n]) << n;
        // Half-covering blue is mixed with the background, so the test looks for the plain
        // background colour, which appears just when b is not drawn.
        EXPECT_EQ(support::pixel(frame.get(), B_PIXEL.x, B_PIXEL.y) == BACKGROUND_COLOUR,
                  !b_shown[n])
            << n;
    }
    EXPECT_FALSE(std::filesystem::exists(PngSequence::framePath(request.output, 3)));
}

TEST(RenderJob, VideosDecodeToTheirFramesSizeAndAlpha) {
    struct Case {
        const char* name;
        bool transparent;
        bool alpha;
        SDL_Point size;
    };
    // 4:2:0 video pads to even sides; ProRes 4444 keeps the size.
    const Case cases[] = {
        {"out.webm", true, true, {WIDTH + 1, HEIGHT + 1}},
        {"out.MOV", true, true, {WIDTH, HEIGHT}},
        {"out.mp4", false, false, {WIDTH + 1, HEIGHT + 1}},
    };
    support::TempDir out;
    // The last packet at 190 ms lies between frame 5 at 166 ms and frame 6 at 200 ms, so the video
    // runs through frame 6 and has seven frames.
    const std::string recording =
        out.write("session.txt", recordingText({{0.0, "01000000"}, {190.0, "11000000"}}));
    for (const Case& c : cases) {
        RenderSkin fixture;
        // The even-sides option is off for all three, so the padding of .webm and .mp4 has to come
        // from the output kind.
        RenderRequest request{recording, out.file(c.name), 30, {1.0, c.transparent, false}};
        const RenderResult result = renderRecording(request, summaryOf(recording), *fixture.skin,
                                                    fixture.background(), {}, {});
        ASSERT_EQ(result.outcome, RenderResult::Outcome::Done) << result.error;
        // No .part file may be left next to the finished video.
        EXPECT_FALSE(std::filesystem::exists(request.output + ".part"));

        const support::DecodedVideo video = support::decodeVideo(request.output);
        ASSERT_EQ(video.error, "") << c.name;
        EXPECT_EQ(video.frames, 7) << c.name;  // 0 to 200 ms at 30 a second
        EXPECT_EQ(video.width, c.size.x) << c.name;
        EXPECT_EQ(video.height, c.size.y) << c.name;
        EXPECT_EQ(video.has_alpha, c.alpha) << c.name << " " << video.codec;
        if (c.alpha) {
            // Lossy coding shifts alpha slightly, so a hole may read up to 7 and an opaque pixel
            // down to 248 instead of exactly 0 and 255.
            EXPECT_LT(video.at(CLEAR_PIXEL.x, CLEAR_PIXEL.y)[3], 8) << c.name;
            EXPECT_GT(video.at(20, 15)[3], 247) << c.name;
            EXPECT_NEAR(video.at(B_PIXEL.x, B_PIXEL.y)[3], 128, 10) << c.name;
        }
        const std::uint8_t* a = video.at(A_PIXEL.x, A_PIXEL.y);
        // Alpha was checked above, so 255 is put in on both sides and just the colour counts. The
        // wide tolerance of 24 allows for compression and the conversion to video colours and
        // back.
        EXPECT_TRUE(near({a[0], a[1], a[2], 255}, {RED.r, RED.g, RED.b, 255}, 24)) << c.name;
    }
}

TEST(RenderJob, AStopRequestLeavesACompletePlayableFileOfTheFramesSoFar) {
    RenderSkin fixture;
    support::TempDir out;
    // Run to its end, this recording would give 61 frames at 30 a second, so a count of 4 can come
    // only from the stop.
    const std::string recording =
        out.write("session.txt", recordingText({{0.0, "00000000"}, {2000.0, "10000000"}}));
    RenderRequest request{recording, out.file("cut.webm"), 30, {}};
    int asked = 0;
    RenderHooks hooks;
    // Answers no four times and yes from the fifth call on. The four frames expected below
    // therefore also show that the job asks once before each frame.
    hooks.stop_requested = [&asked] { return ++asked > 4; };
    const RenderResult result = renderRecording(request, summaryOf(recording), *fixture.skin,
                                                fixture.background(), {}, hooks);
    EXPECT_EQ(result.outcome, RenderResult::Outcome::Interrupted);
    EXPECT_EQ(result.frames, 4);
    // Decoding the file proves that it was closed properly after the stop, not just cut short.
    EXPECT_EQ(support::decodeVideo(request.output).frames, 4);
}

TEST(RenderJob, FailuresLeaveNothingBehindAndSayWhy) {
    RenderSkin fixture;
    support::TempDir out;
    const std::string recording = out.write("session.txt", recordingText({{0.0, "00000000"}}));
    RenderRequest bad_name{recording, out.file("out.avi"), 30, {}};
    // An unknown ending is refused with the list of endings that would work, in the same words as
    // outputEndings.
    EXPECT_NE(
        renderRecording(bad_name, summaryOf(recording), *fixture.skin, fixture.background(), {}, {})
            .error.find(".webm, .mov, .mp4 or /"),
        std::string::npos);
    // The ending is valid here, so the failure comes later, when the video file cannot be created.
    // The message has to hold both the path and the system's reason.
    RenderRequest no_folder{recording, "/nonexistent/out.webm", 30, {}};
    const RenderResult failed = renderRecording(no_folder, summaryOf(recording), *fixture.skin,
                                                fixture.background(), {}, {});
    EXPECT_EQ(failed.outcome, RenderResult::Outcome::Failed);
    EXPECT_NE(failed.error.find("/nonexistent/out.webm"), std::string::npos) << failed.error;
    EXPECT_NE(failed.error.find("(No such file or directory)"), std::string::npos)
        << "FFmpeg's reason: " << failed.error;
    EXPECT_TRUE(std::filesystem::is_empty(out.path()) ||
                !std::filesystem::exists(out.file("out.avi")));
}

// Frames are written on a thread of their own; a write that fails there
// still ends the render with the reason, and takes the written frames away.
TEST(RenderJob, AFrameThatCannotBeWrittenFailsTheRenderAndLeavesNoFrames) {
    RenderSkin fixture;
    support::TempDir out;
    const std::string recording =
        out.write("session.txt", recordingText({{0.0, "00000000"}, {1000.0, "10000000"}}));
    const std::string frames = out.file("frames") + "/";
    // A directory under the frame's own name cannot be opened as a file, so writing fails partway
    // through a job of 31 frames.
    std::filesystem::create_directories(frames + "frame_000005.png");  // in the way of frame 5
    const RenderRequest request{recording, frames, 30, {}};
    const RenderResult result =
        renderRecording(request, summaryOf(recording), *fixture.skin, fixture.background(), {}, {});
    EXPECT_EQ(result.outcome, RenderResult::Outcome::Failed);
    EXPECT_NE(result.error.find("frame_000005.png"), std::string::npos) << result.error;
    // The directory planted above is the one entry allowed to stay; it was not made by the render,
    // so the clean-up leaves it alone.
    for (const auto& entry : std::filesystem::directory_iterator(frames)) {
        EXPECT_EQ(entry.path().filename(), "frame_000005.png") << "left behind";
    }
}

TEST(ProgressBar, ShowsFramesSpeedAndTimeLeft) {
    // With no time passed there is no speed to work out, so both the speed and the time left are
    // omitted.
    EXPECT_EQ(progressLine(0, 3600, 0.0, 60), "[--------------------]  0/3600 frames");
    // Half the frames fill 10 of the 20 places in the bar. 1800 frames are 30 seconds of video at
    // 60 a second, made in 3 seconds, hence 10.0x; the other 1800 take 3 seconds more at that
    // pace.
    EXPECT_EQ(progressLine(1800, 3600, 3.0, 60),
              "[##########----------]  1800/3600 frames  10.0x real time  0:03 left");
    // 3725 seconds are 3600 + 120 + 5, and this overload takes a plain number of seconds.
    EXPECT_EQ(clockText(3725), "1:02:05");
}
