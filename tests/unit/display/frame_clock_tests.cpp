#include <gtest/gtest.h>

#include "display/frame_clock.h"

namespace ostrel::display {
namespace {

TEST(FrameClock, HoldsFramesToSixtyASecond) {
    FrameClock clock;
    EXPECT_EQ(frameDelay(clock, 1000), 0u) << "the first frame sets the schedule";
    // Frames that take 2 ms wait out the rest of their 16.67 ms.
    Uint64 now = 1002;
    Uint64 total = 0;
    for (int frame = 0; frame < 60; ++frame) {
        const Uint32 wait = frameDelay(clock, now);
        EXPECT_GE(wait, 14u);
        EXPECT_LE(wait, 15u);
        now += wait + 2;
        total += wait + 2;
    }
    // Sixty frames after the first take a whole second, give or take the
    // rounding of the last wait.
    EXPECT_GE(total, 999u);
    EXPECT_LE(total, 1003u);
}

TEST(FrameClock, LateFrameDoesNotRushTheNextOnes) {
    FrameClock clock;
    frameDelay(clock, 0);
    EXPECT_EQ(frameDelay(clock, 100), 0u) << "overran by many frames";
    EXPECT_EQ(frameDelay(clock, 101), 16u) << "a full frame after the late one";
}

}  // namespace
}  // namespace ostrel::display
