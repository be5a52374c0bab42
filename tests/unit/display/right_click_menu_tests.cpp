/*
 * Checks the right-click menu in three layers: the geometry of placing and hit testing, the effect
 * of clicks on the menu and the counters, and the pixels that drawing leaves. The tests share
 * state through DisplayState, where the rcm_ fields hold the open flag and the top left corner,
 * and extra_entries makes the menu taller. Click tests go through handleMouseButton with a loaded
 * skin, while draw tests set the fields directly and read colours back. The literal coordinates
 * rest on a menu 200 pixels wide and 22 high per entry.
 */
#include <gtest/gtest.h>

#include "display/right_click_menu.h"
#include "display_fixtures.h"

namespace ostrel::display {
namespace {

using ostrel::testing::Rgb;

TEST(PlaceMenu, StaysInsideTheWindowWherePossible) {
    struct Case {
        int ww, wh, x, y, menu_x, menu_y;
    };
    // A menu that does not fit flips to the other side of the pointer instead of sliding along the
    // edge: at x 500 in a 640 wide window it would end at 700, so it goes to 500 - 200 = 300.
    // Ending exactly on the edge still fits, as 440 + 200 = 640 and 458 + 22 = 480 show. A flip
    // that would go negative stops at 0, as with 100 - 200 in the 150 wide window.
    const Case cases[] = {
        {640, 480, 500, 100, 300, 100}, {640, 480, 440, 458, 440, 458},
        {640, 480, 630, 470, 430, 448}, {150, 20, 100, 10, 0, 0},
        {300, 300, 200, 10, 0, 10},     {300, 300, 201, 10, 1, 10},
        {640, 480, 0, 0, 0, 0},         {640, 30, 10, 22, 10, 0},
    };
    for (const Case& c : cases) {
        DisplayState state;
        state.window_width = c.ww;
        state.window_height = c.wh;
        placeMenu(state, c.x, c.y);
        EXPECT_TRUE(state.rcm_open);
        EXPECT_EQ(state.rcm_x, c.menu_x) << c.x << "," << c.y << " in " << c.ww << "x" << c.wh;
        EXPECT_EQ(state.rcm_y, c.menu_y) << c.x << "," << c.y << " in " << c.ww << "x" << c.wh;
    }
}

// The menu covers x from 100 to 299 and y from 50 to 71, so 300 and 72 are the first coordinates
// outside. The height of 22 is that of a menu with no extra entries.
TEST(PointerOverMenu, RightAndBottomEdgesAreOutside) {
    DisplayState state;
    state.rcm_x = 100;
    state.rcm_y = 50;
    struct Case {
        int x, y;
        bool over;
    };
    for (const Case c : {Case{100, 50, true}, Case{299, 71, true}, Case{300, 50, false},
                         Case{100, 72, false}, Case{99, 60, false}, Case{150, 49, false}}) {
        EXPECT_EQ(pointerOverMenu(state, c.x, c.y), c.over) << c.x << "," << c.y;
    }
}

// Clicks against a skin with one counter that has counted 5 presses.
class MenuClickTest : public ::testing::Test {
protected:
    void SetUp() override {
        testing::writeSolidPng(files.image("bg.png"), 640, 480, Rgb{0, 0, 0});
        skin = files.load("nes",
                          "<background name=\"main\" image=\"bg.png\"/>\n"
                          "<counter name=\"a\" x=\"0\" y=\"0\"/>");
        // A count other than 0 is needed here, or a reset could not be told from a click that did
        // nothing.
        skin->counters.at(0).value = 5;
        state.window_width = 640;
        state.window_height = 480;
    }
    void click(int x, int y, int button) { handleMouseButton(state, *skin, x, y, button); }
    int count() const { return skin->counters.at(0).value; }

    // Members are destroyed in reverse order, so the skin goes before the files it was loaded
    // from.
    fixtures::SkinFiles files;
    std::unique_ptr<skin::Skin> skin;
    DisplayState state;
};

TEST_F(MenuClickTest, RightClickOpensLeftClickOnEntryResetsAndCloses) {
    click(10, 10, RIGHT_BUTTON);
    EXPECT_TRUE(state.rcm_open);
    click(209, 31, LEFT_BUTTON);  // last pixel inside
    EXPECT_FALSE(state.rcm_open);
    EXPECT_EQ(count(), 0);
}

// A right click inside the open menu does not move it to the pointer: after the click at 50, 20
// the corner is still at 10, 10.
TEST_F(MenuClickTest, OtherButtonsOnTheOpenMenuDoNothing) {
    click(10, 10, RIGHT_BUTTON);
    for (int button : {RIGHT_BUTTON, SDL_BUTTON_MIDDLE, SDL_BUTTON_X1}) {
        click(50, 20, button);
        EXPECT_TRUE(state.rcm_open) << button;
        EXPECT_EQ(state.rcm_x, 10);
        EXPECT_EQ(state.rcm_y, 10);
    }
    EXPECT_EQ(count(), 5);
}

TEST_F(MenuClickTest, ClicksOutsideCloseOrMoveIt) {
    click(10, 10, RIGHT_BUTTON);
    click(210, 10, LEFT_BUTTON);  // just right of the menu
    EXPECT_FALSE(state.rcm_open);
    EXPECT_EQ(count(), 5);

    click(10, 10, RIGHT_BUTTON);
    click(10, 32, SDL_BUTTON_MIDDLE);  // just below it
    EXPECT_FALSE(state.rcm_open);

    // Outside the menu the button matters: left and middle close it, while right leaves it open at
    // the new place.
    click(10, 10, RIGHT_BUTTON);
    click(300, 200, RIGHT_BUTTON);
    EXPECT_TRUE(state.rcm_open);
    EXPECT_EQ(state.rcm_x, 300);
    EXPECT_EQ(state.rcm_y, 200);
}

TEST_F(MenuClickTest, ClosedMenuIgnoresLeftClickWhereItStood) {
    click(10, 10, RIGHT_BUTTON);
    // This click only closes the menu, so the next one lands inside the old rectangle and must
    // find no entry there.
    click(500, 400, LEFT_BUTTON);
    click(20, 20, LEFT_BUTTON);  // where the closed menu was
    EXPECT_FALSE(state.rcm_open);
    EXPECT_EQ(count(), 5);
}

// Placement happens once, at the opening click, where 600 + 200 passes 640 and x becomes 400. Hit
// testing then uses the stored corner alone, so 410, 410 still reaches the entry although the
// window is now only 100 by 100.
TEST_F(MenuClickTest, ShrunkWindowLeavesOpenMenuWhereItWas) {
    click(600, 400, RIGHT_BUTTON);
    state.window_width = 100;
    state.window_height = 100;
    EXPECT_EQ(state.rcm_x, 400);
    click(410, 410, LEFT_BUTTON);
    EXPECT_EQ(count(), 0);
}

// A second entry (recording) makes the menu twice as tall; each entry does
// its own job and the first still resets the counters.
TEST_F(MenuClickTest, AnExtraEntryGrowsTheMenuAndRunsItsAction) {
    int toggled = 0;
    // The action holds a reference to the local counter, so it must not run after this test body
    // ends.
    state.extra_entries = {
        MenuEntry{[] { return std::string("Start recording"); }, [&toggled] { ++toggled; }}};
    click(630, 470, RIGHT_BUTTON);
    EXPECT_EQ(state.rcm_y, 470 - 2 * rcm_height) << "moved up by its whole height";
    // Entries are numbered from the top, each rcm_height rows tall: the last row of the first
    // still gives 0, the next row gives 1, and the row just past the menu gives -1.
    EXPECT_EQ(menuEntryAt(state, state.rcm_x + 5, state.rcm_y + rcm_height - 1), 0);
    EXPECT_EQ(menuEntryAt(state, state.rcm_x + 5, state.rcm_y + rcm_height), 1);
    EXPECT_EQ(menuEntryAt(state, state.rcm_x + 5, state.rcm_y + 2 * rcm_height), -1);

    click(state.rcm_x + 5, state.rcm_y + rcm_height + 5, LEFT_BUTTON);
    EXPECT_EQ(toggled, 1);
    EXPECT_EQ(count(), 5) << "the counters stay";
    EXPECT_FALSE(state.rcm_open);

    // The earlier click closed the menu, so it has to be opened again before the first entry can
    // be tried.
    click(100, 100, RIGHT_BUTTON);
    click(105, 105, LEFT_BUTTON);
    EXPECT_EQ(count(), 0);
    EXPECT_EQ(toggled, 1);
}

// The menu drawn over a grey window, pointer answered by the test.
class MenuDrawTest : public ::testing::Test {
protected:
    void SetUp() override {
        window = fixtures::makeFrame(400, 100);
        fixtures::fill(window.get(), GREY);
        state.rcm_open = true;
        state.rcm_x = 50;
        state.rcm_y = 30;
        // The callback captures the fixture and not a value, so a test can move the pointer by
        // assigning the member before it draws.
        state.pointer_position = [this] { return pointer; };
    }
    // Offsets count from the menu's corner, so 0, 0 is its top left outline pixel.
    Rgb at(int dx, int dy) const { return testing::pixel(window.get(), 50 + dx, 30 + dy); }

    static constexpr Rgb GREY{90, 90, 90};
    static constexpr Rgb OUTLINE{160, 160, 160};
    static constexpr Rgb PLAIN{240, 240, 240};
    static constexpr Rgb HOVER{255, 255, 255};
    common::SurfacePtr window;
    DisplayState state;
    SDL_Point pointer{0, 0};
};

TEST_F(MenuDrawTest, OutlineAndFillFollowThePointer) {
    struct Case {
        SDL_Point pointer;
        Rgb fill;
    };
    // The hover area includes the outline: 50, 30 and 249, 51 are the menu's outermost corners and
    // both light up the fill. One pixel further right or down gives the plain fill again.
    for (const Case c : {Case{{50, 30}, HOVER}, Case{{249, 51}, HOVER}, Case{{250, 30}, PLAIN},
                         Case{{50, 52}, PLAIN}, Case{{0, 0}, PLAIN}}) {
        pointer = c.pointer;
        drawRightClickMenu(state, window.get());
        // These two points are the inner corners, one pixel in from the outline, so the fill has
        // to reach the whole inside.
        EXPECT_EQ(at(1, 1), c.fill) << c.pointer.x << "," << c.pointer.y;
        EXPECT_EQ(at(198, 20), c.fill);
    }
    for (const SDL_Point edge : {SDL_Point{0, 0}, {199, 0}, {0, 21}, {199, 21}, {100, 21}}) {
        EXPECT_EQ(at(edge.x, edge.y), OUTLINE) << edge.x << "," << edge.y;
    }
    EXPECT_EQ(at(200, 10), GREY);
    EXPECT_EQ(at(10, 22), GREY);
    EXPECT_EQ(at(-1, 10), GREY);
}

TEST_F(MenuDrawTest, EntryTextIsDarkAndInsetByFourPixels) {
    state.font.reset(TTF_OpenFont(fixtures::MONO_FONT, rcm_font_size));
    ASSERT_TRUE(state.font);
    drawRightClickMenu(state, window.get());
    // The end coordinates are exclusive, so this looks at columns 51 to 53, between the outline at
    // 50 and the text start at 50 + 4 = 54. The pointer rests at 0, 0, which keeps the fill plain.
    EXPECT_FALSE(fixtures::anyPixelOtherThan(window.get(), 51, 31, 54, 51, PLAIN))
        << "nothing left of the inset";
    bool dark = false;
    for (int y = 34; y < 51 && !dark; ++y) {
        for (int x = 54; x < 249 && !dark; ++x) {
            const Rgb c = testing::pixel(window.get(), x, y);
            // Glyph edges may blend with the light fill, so one clearly dark pixel anywhere in the
            // text area is enough.
            dark = c.r < 60 && c.g < 60 && c.b < 60;
        }
    }
    EXPECT_TRUE(dark);
}

TEST_F(MenuDrawTest, MissingFontLeavesTheEntryBlank) {
    // The fixture opens no font, so drawing must cope with a null one and still paint outline and
    // fill.
    drawRightClickMenu(state, window.get());
    EXPECT_FALSE(fixtures::anyPixelOtherThan(window.get(), 51, 31, 249, 51, PLAIN));
}

TEST_F(MenuDrawTest, TheExtraEntryIsDrawnBelowTheFirstWithItsOwnHighlight) {
    state.extra_entries = {MenuEntry{[] { return std::string("Stop recording"); }, [] {}}};
    // Three rows into the second entry, so only that one may be highlighted.
    pointer = {60, 30 + rcm_height + 3};
    drawRightClickMenu(state, window.get());
    EXPECT_EQ(at(1, 1), PLAIN);
    EXPECT_EQ(at(1, rcm_height + 1), HOVER);
    EXPECT_EQ(at(0, 2 * rcm_height - 1), OUTLINE);
    EXPECT_EQ(at(10, 2 * rcm_height), GREY);
}

// A paint shows the menu while it is open and the picture alone after.
TEST(MenuInDraw, ShownWhileOpenAndWipedAfterClosing) {
    fixtures::SkinFiles files;
    testing::writeSolidPng(files.image("bg.png"), 400, 300, Rgb{0, 0, 128});
    auto skin = files.load("nes", "<background name=\"main\" image=\"bg.png\"/>");
    fixtures::DrawRig r(*skin, skin->backgrounds.at(0), 400, 300);
    r.state.pointer_position = [] { return SDL_Point{0, 0}; };
    r.drawPacket();

    r.state.rcm_open = true;
    r.state.rcm_x = 20;
    r.state.rcm_y = 20;
    r.draw();
    EXPECT_EQ(testing::pixel(r.window.get(), 20, 20), (Rgb{160, 160, 160}));

    // The window is first filled with a colour found in neither the menu nor the background, so
    // the last check passes only if the draw repaints this spot.
    fixtures::fill(r.window.get(), Rgb{1, 2, 3});
    r.state.rcm_open = false;
    r.draw();
    EXPECT_EQ(testing::pixel(r.window.get(), 20, 20), (Rgb{0, 0, 128})) << "wiped";
}

}  // namespace
}  // namespace ostrel::display
