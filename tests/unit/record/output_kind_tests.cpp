/*
 * Pins down how an output path's ending picks the output kind, and checks the wording and per-kind
 * properties used for those outputs.
 */
#include <gtest/gtest.h>

#include "record/output_kind.h"

namespace ostrel::record {
namespace {

TEST(OutputKind, ThePathsEndingChoosesTheKindInAnyCase) {
    struct Case {
        const char* path;
        std::optional<OutputKind> kind;
    };
    // A trailing slash wins over anything before it, so "mp4/" means PNG frames. Otherwise the
    // last ending decides, so "out.webm.txt" has no kind, and a bare ".webm" has none either
    // because no name stands before the ending.
    const Case cases[] = {
        {"out.webm", OutputKind::WebM},
        {"OUT.MOV", OutputKind::Mov},
        {"a/b.Mp4", OutputKind::Mp4},
        {"frames/", OutputKind::PngFrames},
        {".webm", std::nullopt},
        {"out.mkv", std::nullopt},
        {"mp4/", OutputKind::PngFrames},
        {"out.webm.txt", std::nullopt},
        {"", std::nullopt},
    };
    for (const Case& c : cases) EXPECT_EQ(outputKindOf(c.path), c.kind) << c.path;
}

// The help and the messages list the kinds from the table, in these words.
TEST(OutputKind, TheListsReadTheTable) {
    EXPECT_EQ(outputEndings(), ".webm, .mov, .mp4 or /");
    EXPECT_EQ(outputFilesHelp(),
              "a .webm (VP9 with alpha), .mov (ProRes 4444 with alpha) or .mp4 (H.264) file");
    EXPECT_FALSE(keepsAlpha(OutputKind::Mp4));
    EXPECT_TRUE(keepsAlpha(OutputKind::PngFrames));
    EXPECT_TRUE(needsEvenSize(OutputKind::WebM));
    EXPECT_FALSE(needsEvenSize(OutputKind::Mov));
}

}  // namespace
}  // namespace ostrel::record
