/*
 * Checks that a composed frame is handed out as it is at its own size and as a scaled copy at
 * another, and that surfaces are painted over instead of made anew. Each composition goes through
 * a callback that gets the earlier surface back, and pointers and pixels then tell reuse from a
 * new copy.
 */
#include <gtest/gtest.h>

#include "display/frame_pair.h"
#include "display_fixtures.h"

namespace ostrel::display {
namespace {

using ostrel::testing::Rgb;

// Composes a 40 x 30 frame of one colour, counting how often a surface had
// to be made.
struct SolidComposer {
    common::SurfacePtr operator()(common::SurfacePtr recycled) {
        if (!recycled) {
            recycled = fixtures::makeFrame(40, 30);
            ++allocations;
        }
        fixtures::fill(recycled.get(), colour);
        return recycled;
    }
    Rgb colour{10, 20, 30};
    int allocations = 0;
};

TEST(FramePair, FullSizeIsTheFrameItselfAndOtherSizesACopy) {
    FramePair pair;
    SolidComposer composer;
    pair.compose(std::ref(composer));
    EXPECT_EQ(pair.at({40, 30}), pair.full());
    SDL_Surface* scaled = pair.at({80, 60});
    ASSERT_NE(scaled, nullptr);
    EXPECT_NE(scaled, pair.full());
    EXPECT_EQ(scaled->w, 80);
    // The last pixel of 80 x 60, so the scaling has to reach the far corner.
    EXPECT_EQ(testing::pixel(scaled, 79, 59), composer.colour);
    for (const SDL_Point empty : {SDL_Point{0, 60}, SDL_Point{80, 0}}) {
        EXPECT_EQ(pair.at(empty), nullptr);
    }
    EXPECT_EQ(FramePair().at({40, 30}), nullptr) << "nothing composed yet";
}

TEST(FramePair, ACopyIsRemadeOnlyAfterANewComposition) {
    FramePair pair;
    SolidComposer composer;
    // std::ref lets the test change the colour later and read the count; a copied composer would
    // keep both to itself.
    pair.compose(std::ref(composer));
    SDL_Surface* scaled = pair.at({80, 60});
    // A colour the composer never paints: a rescale would bring back 10, 20, 30.
    fixtures::fill(scaled, Rgb{1, 2, 3});
    EXPECT_EQ(testing::pixel(pair.at({80, 60}), 0, 0), (Rgb{1, 2, 3})) << "kept, not rescaled";

    composer.colour = Rgb{200, 0, 0};
    pair.compose(std::ref(composer));
    EXPECT_EQ(testing::pixel(pair.at({80, 60}), 0, 0), composer.colour);
    EXPECT_EQ(pair.at({80, 60}), scaled) << "the same surface, painted over";
    EXPECT_EQ(composer.allocations, 1) << "the full-size frame is painted over too";
}

TEST(FramePair, AFailedCompositionLeavesNoPicture) {
    FramePair pair;
    SolidComposer composer;
    pair.compose(std::ref(composer));
    // Comes after a good composition, so the older picture must go too.
    pair.compose([](common::SurfacePtr) { return common::SurfacePtr(); });
    EXPECT_EQ(pair.full(), nullptr);
    EXPECT_EQ(pair.at({80, 60}), nullptr);
}

}  // namespace
}  // namespace ostrel::display
