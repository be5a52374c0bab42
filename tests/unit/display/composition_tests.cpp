/*
 * Composes whole frames from small skins made on the spot and checks single pixels of the result.
 * CompositionTest writes the backgrounds and loads a skin around the elements a test gives; the
 * test then sets input values directly on the loaded skin and calls compose. StickTest adds a
 * stick skin and a search for where the stick was drawn. Composing also changes the skin, as it
 * stores deadzoned stick values, so several tests read the skin again after the frame is made.
 */
#include <gtest/gtest.h>

#include "display/composition.h"
#include "display_fixtures.h"

namespace ostrel::display {
namespace {

using ostrel::testing::Rgb;

const Rgb BACKGROUND{10, 20, 30};

// Every image pixel has its own colour, so a part drawn from the wrong
// place of the image shows.
Rgb gradient(int x, int y) {
    // The images drawn with this are at most 100 x 40, so the values reach 198 and 78 and fit a
    // byte without wrapping. Blue is 200 throughout and 30 in BACKGROUND, so no image pixel can
    // pass for the background.
    return {static_cast<Uint8>(x * 2), static_cast<Uint8>(y * 2), 200};
}

class CompositionTest : public ::testing::Test {
protected:
    // Gives the skin two backgrounds of the same size and colour, index 0 "main" and index 1
    // "other", so a difference between their frames can only come from the elements. The colour
    // named for "main" differs from its image and would show if it were painted over it.
    std::unique_ptr<skin::Skin> load(const std::string& type, const std::string& children,
                                     int width = 120, int height = 200) {
        testing::writeSolidPng(files.image("bg.png"), width, height, BACKGROUND);
        testing::writeSolidPng(files.image("other.png"), width, height, BACKGROUND);
        return files.load(type,
                          "<background name=\"main\" image=\"bg.png\" color=\"#ff00ff\"/>\n"
                          "<background name=\"other\" image=\"other.png\"/>\n" +
                              children);
    }
    common::SurfacePtr compose(skin::Skin& skin, int background = 0) {
        // An index without a background throws from at() instead of composing something else.
        common::SurfacePtr frame = composeFrame(skin, skin.backgrounds.at(background), settings);
        // A fatal ASSERT needs a function returning void, so this only records the failure and the
        // frame is still returned.
        EXPECT_TRUE(frame);
        return frame;
    }

    fixtures::SkinFiles files;
    // Starts from the defaults in each test; changes must be made before compose to have an
    // effect.
    DisplaySettings settings;
};

TEST_F(CompositionTest, FrameIsOpaqueAtBackgroundSizeInFrameFormat) {
    auto skin = load("nes", "");
    const common::SurfacePtr frame = compose(*skin);
    EXPECT_EQ(frame->format->format, common::FRAME_PIXEL_FORMAT);
    EXPECT_EQ(frame->w, 120);
    EXPECT_EQ(frame->h, 200);
    // The last pixel of the last row shows that the background reaches the far corner.
    EXPECT_EQ(testing::pixel(frame.get(), 119, 199), BACKGROUND);
}

struct AnalogCase {
    int value;
    bool reverse;
    int level;  // the expected reveal level after reverse
};

// Revealed part of a 100 x 40 image at `level`, as the expected rectangle
// (image pixels) for each direction, rounded to the nearest pixel.
bool revealed(const std::string& direction, int level, int i, int j) {
    // Integer form of level x 100 / 255 plus one half, rounded down. For level 51 it is (10200 +
    // 255) / 510 = 20 columns, and the height below gives (4080 + 255) / 510 = 8 rows.
    const int w = (level * 100 * 2 + 255) / 510;
    const int h = (level * 40 * 2 + 255) / 510;
    // The direction is the way the uncovering moves, so "right" begins at the left edge and "left"
    // at the right edge. Whatever is not matched here counts as "up".
    if (direction == "right") return i < w;
    if (direction == "left") return i >= 100 - w;
    if (direction == "down") return j < h;
    return j >= 40 - h;
}

TEST_F(CompositionTest, AnalogUncoversItsImageInPlaceByLevel) {
    testing::writePng(files.image("trigger.png"), 100, 40, gradient);
    const std::string directions[] = {"right", "left", "down", "up"};
    std::string children;
    // The four images are 40 high and start 50 apart, so they do not overlap, and the last ends at
    // row 189 of 200.
    for (int k = 0; k < 4; ++k) {
        children += "<analog image=\"trigger.png\" name=\"trig_l\" x=\"10\" y=\"" +
                    std::to_string(k * 50) + "\" direction=\"" + directions[k] + "\"/>\n";
    }
    auto skin = load("gamecube", children);
    // Must stop the test on failure, since the directions are matched to the analogs by index.
    ASSERT_EQ(skin->analogs.size(), 4u);

    // Reversing turns the level into 255 minus the value, so 51 uncovers as much as 204 would
    // without it.
    const AnalogCase cases[] = {{0, false, 0},  {51, false, 51}, {255, false, 255},
                                {0, true, 255}, {51, true, 204}, {255, true, 0}};
    for (const AnalogCase& c : cases) {
        for (skin::Analog& analog : skin->analogs) {
            analog.value = c.value;
            analog.reverse = c.reverse;
        }
        const common::SurfacePtr frame = compose(*skin);
        for (int k = 0; k < 4; ++k) {
            SCOPED_TRACE(directions[k] + " value " + std::to_string(c.value) +
                         (c.reverse ? " reversed" : ""));
            // Mismatches are counted and checked once per image, since a check for each of its
            // 4000 pixels would bury the failure in output.
            int wrong = 0;
            for (int j = 0; j < 40; ++j) {
                for (int i = 0; i < 100; ++i) {
                    // The colour is taken from the image's own coordinates, so a part that was
                    // shifted or scaled instead of uncovered in place fails.
                    const Rgb expected =
                        revealed(directions[k], c.level, i, j) ? gradient(i, j) : BACKGROUND;
                    if (!(testing::pixel(frame.get(), 10 + i, k * 50 + j) == expected)) ++wrong;
                }
            }
            EXPECT_EQ(wrong, 0);
        }
    }
}

TEST_F(CompositionTest, LeftAnalogAtFiftyOneShowsRightmostTwentyColumns) {
    testing::writePng(files.image("trigger.png"), 100, 40, gradient);
    auto skin = load("gamecube",
                     "<analog image=\"trigger.png\" name=\"trig_r\" x=\"10\" y=\"0\" "
                     "direction=\"left\"/>");
    skin->analogs.at(0).value = 51;
    const common::SurfacePtr frame = compose(*skin);
    // 51 x 100 / 255 is 20, so columns 80 to 99 are drawn and column 79 is the last one still
    // hidden.
    EXPECT_EQ(testing::pixel(frame.get(), 10 + 79, 5), BACKGROUND);
    EXPECT_EQ(testing::pixel(frame.get(), 10 + 80, 5), gradient(80, 5));
    EXPECT_EQ(testing::pixel(frame.get(), 10 + 99, 39), gradient(99, 39));
}

TEST_F(CompositionTest, ButtonDrawnOnlyWhilePressed) {
    const Rgb green{0, 255, 0};
    testing::writeSolidPng(files.image("a.png"), 10, 10, green);
    auto skin = load("nes", "<button image=\"a.png\" name=\"a\" x=\"5\" y=\"5\"/>");
    skin::Button& button = skin->buttons.at(0);
    using skin::ButtonState;
    // The return to released shows that a button drawn in one frame leaves nothing behind in the
    // next.
    const std::pair<ButtonState, Rgb> cases[] = {{ButtonState::released, BACKGROUND},
                                                 {ButtonState::pressed, green},
                                                 {ButtonState::released, BACKGROUND}};
    for (const auto& [state, expected] : cases) {
        button.state = state;
        // (9, 9) lies inside the button, which covers 5 to 14. The temporary frame lives until the
        // end of the full expression, so the pixel is read before it is freed.
        EXPECT_EQ(testing::pixel(compose(*skin).get(), 9, 9), expected)
            << (state == ButtonState::pressed ? "pressed" : "released");
    }
}

TEST_F(CompositionTest, RangebuttonDrawnWhileValueInRange) {
    const Rgb yellow{255, 255, 0};
    testing::writeSolidPng(files.image("r.png"), 10, 10, yellow);
    // No value is set after loading, so the test relies on the start value lying between -0.1 and
    // 0.1, and below 0.5. The second button gives no upper bound.
    auto skin = load("n64",
                     "<rangebutton image=\"r.png\" name=\"lstick_x\" x=\"0\" y=\"0\" from=\"-0.1\" "
                     "to=\"0.1\"/>\n"
                     "<rangebutton image=\"r.png\" name=\"lstick_x\" x=\"20\" y=\"0\" "
                     "from=\"0.5\"/>");
    const common::SurfacePtr frame = compose(*skin);
    EXPECT_EQ(testing::pixel(frame.get(), 5, 5), yellow);
    EXPECT_EQ(testing::pixel(frame.get(), 25, 5), BACKGROUND);
}

TEST_F(CompositionTest, ElementsFollowTheirBackgroundListsAndLayerInOrder) {
    const Rgb green{0, 255, 0};
    const Rgb white{255, 255, 255};
    testing::writeSolidPng(files.image("a.png"), 10, 10, green);
    testing::writeSolidPng(files.image("cover.png"), 4, 4, white);
    // The details come before the button in the skin and still cover it, so layers go by kind of
    // element, not by their order in the file. "target" limits an element to the named background,
    // and "ignore" keeps it off one.
    auto skin = load("nes",
                     "<detail image=\"cover.png\" name=\"cover\" x=\"5\" y=\"5\"/>\n"
                     "<detail image=\"cover.png\" name=\"elsewhere\" x=\"50\" y=\"50\" "
                     "target=\"other\"/>\n"
                     "<button image=\"a.png\" name=\"a\" x=\"5\" y=\"5\" ignore=\"other\"/>");
    skin->buttons.at(0).state = skin::ButtonState::pressed;

    const common::SurfacePtr main_frame = compose(*skin, 0);
    EXPECT_EQ(testing::pixel(main_frame.get(), 6, 6), white);  // details cover buttons
    // The cover spans only 5 to 8, while the button reaches 14, so here the button is seen beside
    // it.
    EXPECT_EQ(testing::pixel(main_frame.get(), 12, 12), green);
    EXPECT_EQ(testing::pixel(main_frame.get(), 51, 51), BACKGROUND);

    const common::SurfacePtr other_frame = compose(*skin, 1);
    // The pressed button is missing because it ignores this background, while the detail aimed at
    // it appears.
    EXPECT_EQ(testing::pixel(other_frame.get(), 12, 12), BACKGROUND);
    EXPECT_EQ(testing::pixel(other_frame.get(), 51, 51), white);
}

TEST_F(CompositionTest, CountersOnEveryBackgroundOnlyWhenShown) {
    auto skin = load("nes",
                     "<counter name=\"a\" x=\"20\" y=\"20\" size=\"24\" font=\"DejaVu Sans Mono\" "
                     "color=\"#000000\"/>");
    skin->counters.at(0).value = 88;
    for (int background : {0, 1}) {
        const common::SurfacePtr frame = compose(*skin, background);
        // The exact glyph pixels depend on the font, so it is enough that something other than the
        // background was drawn.
        EXPECT_TRUE(fixtures::anyPixelOtherThan(frame.get(), 20, 20, 80, 60, BACKGROUND))
            << "background " << background;
    }

    settings.show_counters = false;
    // A new skin is needed: the first one's counter has been drawn already, and the last check
    // wants a counter that never had a surface.
    auto fresh = load("nes", "<counter name=\"a\" x=\"20\" y=\"20\" size=\"24\"/>");
    const common::SurfacePtr frame = compose(*fresh);
    EXPECT_FALSE(fixtures::anyPixelOtherThan(frame.get(), 0, 0, 120, 200, BACKGROUND));
    EXPECT_FALSE(fresh->counters.at(0).surface) << "no counter text is rendered";
}

// Sticks: a 10 x 10 red image at (50, 50) with 20 pixels of travel.
class StickTest : public CompositionTest {
protected:
    // Replaces skin_, so a reference from an earlier call dangles afterwards. Loops therefore take
    // a new reference in each round and set its values again.
    skin::Stick& loadStick(const std::string& type, const std::string& xname,
                           const std::string& yname, const std::string& extra = "") {
        testing::writeSolidPng(files.image("stick.png"), 10, 10, RED);
        skin_ = load(type, "<stick image=\"stick.png\" xname=\"" + xname + "\" yname=\"" + yname +
                               "\" x=\"50\" y=\"50\" xrange=\"20\" yrange=\"20\" " + extra + "/>");
        return skin_->sticks.at(0);
    }
    // Top-left corner of the red image in the composed frame.
    SDL_Point drawnAt() {
        // Composing here also applies the deadzones to the stick's stored values, which some tests
        // call this function for.
        const common::SurfacePtr frame = compose(*skin_);
        for (int y = 0; y < frame->h; ++y) {
            for (int x = 0; x < frame->w; ++x) {
                // Rows are searched from the top and each from the left, so the first red pixel is
                // the corner of the upright square.
                if (testing::pixel(frame.get(), x, y) == RED) return {x, y};
            }
        }
        // No red anywhere means the stick lies wholly outside the frame or is covered.
        return {-1, -1};
    }

    static constexpr Rgb RED{255, 0, 0};
    std::unique_ptr<skin::Skin> skin_;
};

TEST_F(StickTest, OffsetIsValueTimesRangeOver128) {
    struct Case {
        int xvalue, yvalue;
        const char* extra;
        int x, y;
        // The wider range of 128 in the last cases exposes the divisor: -128 moves exactly 128
        // pixels to 178, where dividing by 127 would give 179.
        int range = 20;
    };
    // Moving is value x range / 128 to the nearest pixel: 64 x 20 / 128 = 10 puts X at 60. Y is
    // subtracted, so the same value puts it at 40, and a reverse flag flips the sign.
    const Case cases[] = {
        {0, 0, "", 50, 50},
        {64, 0, "", 60, 50},    // right
        {-128, 0, "", 30, 50},  // the whole range
        {127, 0, "", 70, 50},   // 19.84 pixels, to the nearest
        {9, 0, "", 51, 50},     // 1.41
        {0, 64, "", 50, 40},    // positive Y moves up
        {0, -128, "", 50, 70},
        {64, 0, "xreverse=\"true\"", 40, 50},
        {0, 64, "yreverse=\"1\"", 50, 60},
        {0, -128, "", 50, 178, 128},  // divided by 128, not 127
        {0, -127, "", 50, 177, 128},
    };
    for (const Case& c : cases) {
        skin::Stick& stick = loadStick("n64", "stick_x", "stick_y", c.extra);
        // Overrides the range of 20 that the loaded skin gave.
        stick.xrange = stick.yrange = c.range;
        stick.xvalue = c.xvalue;
        stick.yvalue = c.yvalue;
        const SDL_Point at = drawnAt();
        EXPECT_EQ(at.x, c.x) << c.xvalue << "," << c.yvalue << " " << c.extra;
        EXPECT_EQ(at.y, c.y) << c.xvalue << "," << c.yvalue << " " << c.extra;
    }
}

TEST_F(StickTest, StickMayLeaveTheFrameWithoutHarm) {
    skin::Stick& stick = loadStick("n64", "stick_x", "stick_y");
    stick.xrange = 500;
    stick.yrange = 500;
    stick.xvalue = -128;
    stick.yvalue = 127;
    // X moves by -500 to -450 and Y by about 496 up to -446, so nothing of the stick is left in
    // the frame and the search finds no red.
    EXPECT_EQ(drawnAt().x, -1);
}

TEST_F(StickTest, DeadzoneZeroesStoredValuesAtAndInsideItsBoundary) {
    // The key is the console and the number of its stick; the value is the switch and the size.
    settings.stick_deadzones[{common::Console::n64, 0}] = {true, 8};
    struct Case {
        int value, stored;
    };
    // The boundary itself belongs to the deadzone, so 8 becomes 0. A value outside is kept whole:
    // 9 stays 9 and is not reduced by the size.
    for (const Case c : {Case{8, 0}, Case{-8, 0}, Case{9, 9}, Case{-9, -9}, Case{0, 0}}) {
        skin::Stick& stick = loadStick("n64", "stick_x", "stick_y");
        stick.xvalue = c.value;
        stick.yvalue = c.value;
        // Must come before the stored values are read, because composing is what zeroes them.
        const SDL_Point at = drawnAt();
        EXPECT_EQ(stick.xvalue, c.stored) << c.value;
        EXPECT_EQ(stick.yvalue, c.stored) << c.value;
        const int offset = c.stored == 0 ? 0 : (c.value > 0 ? 1 : -1);  // 9 x 20 / 128 = 1.4
        EXPECT_EQ(at.x, 50 + offset) << c.value;
        EXPECT_EQ(at.y, 50 - offset) << c.value;
    }
}

TEST_F(StickTest, DeadzonesApplyOnlyToTheirConsolesAxisNames) {
    struct Case {
        const char* type;
        const char* xname;
        const char* yname;
        int stored;  // of a value of 5, with every deadzone on at 10
    };
    // The same axis name can count on one console and not on another: "stick_x" is zeroed on n64
    // but stays 5 on gamecube and snes. The last row mixes the names of two sticks, and both axes
    // are still zeroed.
    const Case cases[] = {
        {"n64", "stick_x", "stick_y", 0},        {"n64", "lstick_x", "lstick_y", 5},
        {"gamecube", "lstick_x", "lstick_y", 0}, {"gamecube", "cstick_x", "cstick_y", 0},
        {"gamecube", "stick_x", "stick_y", 5},   {"snes", "stick_x", "stick_y", 5},
        {"gamecube", "cstick_x", "lstick_y", 0},
    };
    // Changes only entries that are already in the map, so the default settings must hold one for
    // each stick expected to be zeroed.
    for (auto& [stick, deadzone] : settings.stick_deadzones) deadzone = {true, 10};
    for (const Case& c : cases) {
        skin::Stick& stick = loadStick(c.type, c.xname, c.yname);
        stick.xvalue = stick.yvalue = 5;
        // The position does not matter here; the call is made for its effect on the stored values.
        drawnAt();
        EXPECT_EQ(stick.xvalue, c.stored) << c.type << " " << c.xname;
        EXPECT_EQ(stick.yvalue, c.stored) << c.type << " " << c.yname;
    }
}

TEST_F(StickTest, EachDeadzoneHasItsOwnSwitchAndSize) {
    struct Case {
        bool gc_dz_en, gc_c_dz_en;
        const char* xname;
        int value, stored;
    };
    // With size 10 for the first stick, 10 becomes 0 and 11 stays. With size 4 for the second, 4
    // becomes 0 and -5 stays. The rows with 3 lie within the size, but their own switch is off, so
    // they stay.
    const Case cases[] = {
        {true, false, "lstick_x", 10, 0},  {true, false, "lstick_x", 11, 11},
        {false, true, "lstick_x", 3, 3},   {false, true, "cstick_x", 4, 0},
        {false, true, "cstick_x", -5, -5}, {true, false, "cstick_x", 3, 3},
    };
    for (const Case& c : cases) {
        settings.stick_deadzones[{common::Console::gamecube, 0}] = {c.gc_dz_en, 10};
        settings.stick_deadzones[{common::Console::gamecube, 1}] = {c.gc_c_dz_en, 4};
        // The Y name matches no deadzone, so only the X axis is under test.
        skin::Stick& stick = loadStick("gamecube", c.xname, "none");
        stick.xvalue = c.value;
        drawnAt();
        EXPECT_EQ(stick.xvalue, c.stored) << c.xname << " " << c.value;
    }
    // Drops the deadzones set in the loop. The value 1 is the smallest that a deadzone left on
    // could zero.
    settings = DisplaySettings{};
    skin::Stick& stick = loadStick("n64", "stick_x", "stick_y");
    stick.xvalue = 1;
    drawnAt();
    EXPECT_EQ(stick.xvalue, 1) << "deadzone off by default";
}

}  // namespace
}  // namespace ostrel::display
