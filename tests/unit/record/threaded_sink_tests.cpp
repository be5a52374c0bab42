#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <vector>

#include "common/sdl_handles.h"
#include "record/render/frame_sink.h"
#include "record/render/png_sequence.h"
#include "support/temp_dir.h"

using namespace ostrel;
using namespace ostrel::record;

namespace {

constexpr int FRAMES = 12;
constexpr int SIDE = 8;

}  // namespace

// The frames of a folder are encoded on worker threads, so a frame's failure
// is learnt after its write returned. Wherever the failing frame falls (the
// first, one in the middle, the last, whose failure only finish can tell),
// the caller hears of it with that frame's own message, and no later call
// answers success.
TEST(ThreadedSink, AFailedFrameReachesTheCallerWithItsOwnMessageAndNothingSucceedsAfter) {
    common::SurfacePtr frame(
        SDL_CreateRGBSurfaceWithFormat(0, SIDE, SIDE, 32, SDL_PIXELFORMAT_RGBA32));
    ASSERT_TRUE(frame);
    for (const long long blocked : {0LL, 5LL, FRAMES - 1LL}) {
        ostrel::testing::TempDir out;
        const std::string folder = out.file("frames") + "/";
        auto opened = openFrameSink(OutputKind::PngFrames, folder, SIDE, SIDE, 30);
        ASSERT_TRUE(opened.ok()) << opened.error;
        const std::string in_the_way = PngSequence::framePath(folder, blocked);
        std::filesystem::create_directories(in_the_way);

        std::vector<common::Result<>> answers;
        for (int i = 0; i < FRAMES; ++i) answers.push_back(opened.value->write(frame.get()));
        answers.push_back(opened.value->finish());

        const auto failed =
            std::find_if(answers.begin(), answers.end(),
                         [](const common::Result<>& answer) { return !answer.ok(); });
        ASSERT_NE(failed, answers.end()) << "frame " << blocked << " failed unheard";
        EXPECT_EQ(failed->error, "Unable to write " + in_the_way + " (Is a directory)");
        for (auto later = failed; later != answers.end(); ++later) {
            EXPECT_EQ(later->error, failed->error) << "answer " << later - answers.begin();
        }
        opened.value->discard();
    }
}
