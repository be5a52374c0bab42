/*
 * Checks how a composed picture reaches the window: scaled to fit at the top left, with the
 * background's colour beyond it, and repainted in part where possible. The tests pair a loaded
 * skin with a DrawRig. drawPacket() composes the skin's state and paints it, while a plain draw()
 * paints again from the picture kept in state.composed, so a packet has to be drawn first.
 */
#include <gtest/gtest.h>

#include <cstring>

#include "display/composition.h"
#include "display/scaling.h"
#include "display_fixtures.h"

namespace ostrel::display {
namespace {

using ostrel::testing::Rgb;

const Rgb IMAGE{10, 20, 30};
const Rgb FILL{255, 0, 255};  // the background's colour attribute
// Differs from the colours of the skin, so a pixel left unpainted after a wipe with it stands out.
const Rgb MARK{1, 2, 3};

// Both sides are multiplied by the smaller of ww / bw and wh / bh. For 400 x 300 in 300 x 300 that
// is min(0.75, 1), giving 300 x 225.
TEST(ScaledSize, SmallerFactorWithFractionsDropped) {
    struct Case {
        // bw x bh is the background, ww x wh the window, and w x h the size expected.
        int bw, bh, ww, wh, w, h;
    };
    // The edge cases matter most here. 3 x 3 in 1 x 2 must give 1 x 1, so a third of 3 may not
    // fall just below 1 and be dropped to 0. 1000 x 1 in 999 x 999 has the factor 0.999 and loses
    // its only row. A background of width 0 has to give 0 x 0 despite the division by its width.
    const Case cases[] = {
        {400, 300, 800, 600, 800, 600},
        {400, 300, 800, 300, 400, 300},
        {400, 300, 300, 300, 300, 225},
        {400, 300, 400, 300, 400, 300},
        {3, 3, 1, 2, 1, 1},
        {400, 300, 1, 1000, 1, 0},
        {400, 300, 0, 300, 0, 0},
        {7, 3, 10, 100, 10, 4},  // 4.29 drops to 4
        {1000, 1, 999, 999, 999, 0},
        {0, 300, 800, 600, 0, 0},
    };
    for (const Case& c : cases) {
        const SDL_Point size = scaledSize(c.bw, c.bh, c.ww, c.wh);
        EXPECT_EQ(size.x, c.w) << c.bw << "x" << c.bh << " in " << c.ww << "x" << c.wh;
        EXPECT_EQ(size.y, c.h) << c.bw << "x" << c.bh << " in " << c.ww << "x" << c.wh;
    }
}

// A 400 x 300 background whose left half is IMAGE and right half white,
// with FILL as its colour attribute.
class DrawTest : public ::testing::Test {
protected:
    void SetUp() override {
        testing::writePng(files.image("bg.png"), 400, 300, [](int x, int) {
            return x < 200 ? IMAGE : Rgb{255, 255, 255};
        });
        skin = files.load("nes", "<background name=\"main\" image=\"bg.png\" color=\"#ff00ff\"/>");
    }
    // The rig keeps references to the skin and its background, so a test that loads another skin
    // must do so before making the rig.
    fixtures::DrawRig rig(int width, int height) {
        return fixtures::DrawRig(*skin, skin->backgrounds.at(0), width, height);
    }

    fixtures::SkinFiles files;
    std::unique_ptr<skin::Skin> skin;
};

TEST_F(DrawTest, PictureScaledToTopLeftWithBackgroundColourBeyond) {
    struct Case {
        int ww, wh, pw, ph;  // window, then the picture's expected size
    };
    // The cases cover enlarging, a strip left over on the right, a strip left over below, and an
    // exact fit.
    for (const Case c : {Case{800, 600, 800, 600}, Case{800, 300, 400, 300},
                         Case{300, 300, 300, 225}, Case{400, 300, 400, 300}}) {
        SCOPED_TRACE(std::to_string(c.ww) + "x" + std::to_string(c.wh));
        fixtures::DrawRig r = rig(c.ww, c.wh);
        r.drawPacket();
        SDL_Surface* w = r.window.get();
        EXPECT_EQ(testing::pixel(w, 0, 0), IMAGE);
        // A quarter of the width lies in the middle of the left half, well away from the seam
        // where scaling blends colours.
        EXPECT_EQ(testing::pixel(w, c.pw / 4, c.ph - 1), IMAGE);
        EXPECT_EQ(testing::pixel(w, c.pw - 1, 0), (Rgb{255, 255, 255}));
        if (c.pw < c.ww) {
            EXPECT_EQ(testing::pixel(w, c.pw, 0), FILL);
        }
        if (c.ph < c.wh) {
            EXPECT_EQ(testing::pixel(w, 0, c.ph), FILL);
        }
        // The window's last pixel belongs to the picture only when the picture fills both
        // directions.
        const bool uncovered = c.pw < c.ww || c.ph < c.wh;
        const Rgb corner = uncovered ? FILL : Rgb{255, 255, 255};
        EXPECT_EQ(testing::pixel(w, c.ww - 1, c.wh - 1), corner);
        // The kept picture stays at the background's own width, whatever the window's size.
        EXPECT_EQ(r.state.composed.frames.full()->w, 400);
    }
}

TEST_F(DrawTest, EnlargedPictureIsSmoothed) {
    fixtures::DrawRig r = rig(800, 600);
    r.drawPacket();
    // Where the halves meet, filtering blends the two colours.
    const Rgb seam = testing::pixel(r.window.get(), 399, 10);
    // The halves meet at column 200, which doubling moves to 400. Copying the nearest pixel would
    // leave column 399 pure IMAGE, so a mixed colour there proves filtering.
    EXPECT_FALSE(seam == IMAGE);
    EXPECT_FALSE(seam == (Rgb{255, 255, 255}));
}

TEST_F(DrawTest, RepaintShowsTheLastPictureWithoutComposing) {
    fixtures::DrawRig r = rig(400, 300);
    r.drawPacket();
    SDL_Surface* frame = r.state.composed.frames.full();
    // Wipes the window, so that IMAGE at the corner afterwards can only come from the repaint.
    fixtures::fill(r.window.get(), MARK);
    skin->backgrounds.at(0).color = {1, 1, 1};  // would show if the picture were composed
    r.draw();
    EXPECT_EQ(r.state.composed.frames.full(), frame);
    EXPECT_EQ(testing::pixel(r.window.get(), 0, 0), IMAGE);
}

TEST_F(DrawTest, ResizeWithoutPacketsRescalesTheLastPicture) {
    fixtures::DrawRig r = rig(400, 300);
    r.drawPacket();
    // Plays the part of a resized window: the surface and both sizes in the state change together,
    // as draw() reads them from there. The rig's own window is no longer painted.
    common::SurfacePtr bigger = fixtures::makeFrame(800, 600);
    r.state.gameDisplay = bigger.get();
    r.state.window_width = 800;
    r.state.window_height = 600;
    r.draw();
    EXPECT_EQ(testing::pixel(bigger.get(), 0, 0), IMAGE);
    EXPECT_EQ(testing::pixel(bigger.get(), 799, 599), (Rgb{255, 255, 255}));
}

// Every size is scaled from the full-size picture: a window made tiny and
// large again, with no packet in between, shows the picture as sharp as the
// first time.
TEST_F(DrawTest, ShrinkingAndGrowingWithoutPacketsKeepsThePictureSharp) {
    fixtures::DrawRig r = rig(800, 600);
    r.drawPacket();
    common::SurfacePtr first = fixtures::makeFrame(800, 600);
    SDL_BlitSurface(r.window.get(), nullptr, first.get(), nullptr);

    // The surface stays 800 x 600 and only the sizes in the state change. The last size is the
    // starting one, which makes the final window comparable with the first.
    for (const SDL_Point size : {SDL_Point{1, 1}, SDL_Point{37, 29}, SDL_Point{800, 600}}) {
        r.state.window_width = size.x;
        r.state.window_height = size.y;
        r.draw();
    }
    // Both surfaces come from makeFrame with the same size and format, so their rows have equal
    // length and all 600 can be compared in one go.
    EXPECT_EQ(0, std::memcmp(first->pixels, r.window->pixels, first->pitch * 600));
}

TEST_F(DrawTest, ZeroSizedPictureShowsTheColour) {
    fixtures::DrawRig r = rig(400, 300);
    r.state.window_width = 1;  // 1 x 0.75: no row left
    r.state.window_height = 1;
    // With no row to scale into, the colour fill is all there is to see, and the draw still has to
    // complete.
    r.drawPacket();
    EXPECT_EQ(testing::pixel(r.window.get(), 0, 0), FILL);
}

TEST_F(DrawTest, DrawWithoutWindowSurfaceOnlyComposes) {
    fixtures::DrawRig r = rig(400, 300);
    r.state.gameDisplay = nullptr;
    r.state.rcm_open = true;
    const std::string menu = "Menu";
    // Asks for composing together with the extra layers while the menu is open, so that each of
    // these requests meets a null window surface. The menu text is passed by address and has to
    // live until the draw returns.
    r.draw(WindowLayers{true, true, "x", &menu});
    ASSERT_TRUE(r.state.composed.frames.full());
    EXPECT_EQ(testing::pixel(r.state.composed.frames.full(), 0, 0), IMAGE);
}

TEST_F(DrawTest, PressedButtonAppearsScaledAfterAPacket) {
    testing::writeSolidPng(files.image("a.png"), 20, 20, Rgb{0, 255, 0});
    // Replaces the fixture's skin before the rig takes its references.
    skin = files.load("nes",
                      "<background name=\"main\" image=\"bg.png\" color=\"#ff00ff\"/>\n"
                      "<button image=\"a.png\" name=\"a\" x=\"100\" y=\"100\"/>");
    fixtures::DrawRig r = rig(800, 600);
    r.drawPacket();
    // At twice the size, (220, 220) shows the picture's (110, 110), which is inside the button's
    // place from 100 to 119.
    EXPECT_EQ(testing::pixel(r.window.get(), 220, 220), IMAGE);
    skin->parsePacket(std::string("1") + std::string(7, '\0'));
    r.drawPacket();
    EXPECT_EQ(testing::pixel(r.window.get(), 220, 220), (Rgb{0, 255, 0}));
}

TEST_F(DrawTest, ReleasedButtonLeavesNoTraceInTheNextFrame) {
    struct Case {
        Uint8 background_alpha;
        int ww, wh;
        Rgb under_button;  // at rest
    };
    // With an opaque background the image must come back after a release. With alpha 0 the colour
    // attribute shows through instead, so a button left in an uncleared frame would stay visible
    // there.
    const Case cases[] = {
        {255, 400, 300, IMAGE}, {255, 800, 600, IMAGE}, {0, 400, 300, FILL}, {0, 800, 600, FILL}};
    testing::writeSolidPng(files.image("a.png"), 20, 20, Rgb{0, 255, 0});
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.background_alpha) + " in " + std::to_string(c.ww));
        testing::writePng(
            files.image("bg.png"), 400, 300, [](int, int) { return IMAGE; }, c.background_alpha);
        // Loaded again in each case because the background file has just been rewritten with
        // another alpha.
        skin = files.load("nes",
                          "<background name=\"main\" image=\"bg.png\" color=\"#ff00ff\"/>\n"
                          "<button image=\"a.png\" name=\"a\" x=\"100\" y=\"100\"/>");
        fixtures::DrawRig r = rig(c.ww, c.wh);
        // The button's centre in window pixels, 110 at width 400 and 110 x 800 / 400 = 220 at
        // width 800. One number serves for x and y since both scale alike.
        const int at = 110 * c.ww / 400;
        // Repeated, so that anything left behind in frames that are reused would show up in a
        // later round.
        for (int packet = 0; packet < 3; ++packet) {
            skin->buttons.at(0).state = skin::ButtonState::pressed;
            r.drawPacket();
            EXPECT_EQ(testing::pixel(r.window.get(), at, at), (Rgb{0, 255, 0}));
            skin->buttons.at(0).state = skin::ButtonState::released;
            r.drawPacket();
            EXPECT_EQ(testing::pixel(r.window.get(), at, at), c.under_button);
        }
    }
}

// A press repaints only what it changed, and the window still ends up
// exactly as a full composition of the same state would paint it.
TEST_F(DrawTest, APacketRepaintsOnlyWhatChangedAndTheWindowMatchesAFullPicture) {
    testing::writeSolidPng(files.image("a.png"), 20, 20, Rgb{0, 255, 0});
    testing::writeSolidPng(files.image("b.png"), 30, 10, Rgb{0, 0, 255});
    skin = files.load("nes",
                      "<background name=\"main\" image=\"bg.png\" color=\"#ff00ff\"/>\n"
                      "<button image=\"a.png\" name=\"a\" x=\"100\" y=\"100\"/>\n"
                      "<button image=\"b.png\" name=\"b\" x=\"110\" y=\"115\"/>");
    // The window has the picture's own size, so the two can be compared pixel by pixel without
    // scaling.
    fixtures::DrawRig r = rig(400, 300);
    EXPECT_FALSE(r.drawPacket().has_value()) << "the first picture paints the whole window";
    // Composes the same state from scratch and compares the whole window with it, which also
    // catches changes outside the reported rectangle. The return leaves just the lambda, after
    // reporting the first difference.
    const auto matchesFullPicture = [&] {
        common::SurfacePtr full = composeFrame(*skin, skin->backgrounds.at(0), r.settings, nullptr);
        for (int y = 0; y < 300; ++y) {
            for (int x = 0; x < 400; ++x) {
                if (testing::pixel(r.window.get(), x, y) != testing::pixel(full.get(), x, y)) {
                    ADD_FAILURE() << "differs at " << x << "," << y;
                    return;
                }
            }
        }
    };
    struct Step {
        const char* packet;  // a and b of an NES packet
        SDL_Rect changed;
    };
    // The buttons overlap in columns 110 to 119 and rows 115 to 119. Pressing b reports b's
    // rectangle alone, and releasing a reports a's, inside which the part covered by b must be
    // painted again. An unchanged packet gives an empty rectangle, which is not the same as no
    // value: that stands for the whole window.
    const Step steps[] = {
        {"10", {100, 100, 20, 20}},  // a pressed
        {"11", {110, 115, 30, 10}},  // b pressed over a
        {"01", {100, 100, 20, 20}},  // a released under b
        {"01", {0, 0, 0, 0}},        // nothing changed
        {"00", {110, 115, 30, 10}},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.packet);
        std::string packet(8, '\0');
        // The first two of eight bytes carry a and b, so "01" becomes a zero byte, '1' and six
        // more zero bytes.
        for (int bit = 0; bit < 2; ++bit) packet[bit] = step.packet[bit] == '1' ? '1' : '\0';
        skin->parsePacket(packet);
        const WindowChange change = r.drawPacket();
        skin->releaseLatches();  // as the frame loop does once a frame is shown
        // Fatal, since the lines below dereference the change.
        ASSERT_TRUE(change.has_value());
        EXPECT_TRUE(SDL_RectEquals(&*change, &step.changed))
            << change->x << "," << change->y << " " << change->w << "x" << change->h;
        matchesFullPicture();
    }
    // Whatever was drawn over the picture makes the next one whole again.
    r.state.rcm_open = true;
    EXPECT_FALSE(r.draw().has_value());
    r.state.rcm_open = false;
    // This press alters one button's place only, yet the whole window must be painted, because the
    // menu's pixels from the previous draw are still on it.
    skin->parsePacket(std::string("1") + std::string(7, '\0'));
    EXPECT_FALSE(r.drawPacket().has_value());
    matchesFullPicture();
}

}  // namespace
}  // namespace ostrel::display
