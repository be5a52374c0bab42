#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>

#include "display/overlay.h"
#include "display_fixtures.h"

namespace ostrel::display {
namespace {

using ostrel::testing::Rgb;

const Rgb BLACK{0, 0, 0};
const Rgb RED{200, 0, 0};

TEST(Latin1ToUtf8, EachByteBecomesTheCharacterOfItsCode) {
    const std::pair<std::string, std::string> cases[] = {
        {"Menu > 1", "Menu > 1"},   {"\x01\x1b\x7f", "\x01\x1b\x7f"}, {"\x80", "\xc2\x80"},
        {"caf\xe9", "caf\xc3\xa9"}, {"\xa0\xff", "\xc2\xa0\xc3\xbf"}, {"", ""},
    };
    for (const auto& [latin1, utf8] : cases) EXPECT_EQ(latin1ToUtf8(latin1), utf8);
}

// The overlay drawn over a red 400 x 300 window with font.ttf at 16 points.
class OverlayTest : public ::testing::Test {
protected:
    void SetUp() override {
        window = fixtures::makeFrame(400, 300);
        fixtures::fill(window.get(), RED);
        state.gameDisplay = window.get();
        state.window_width = 400;
        state.window_height = 300;
        state.menu_font.reset(TTF_OpenFont(fixtures::MONO_FONT, settings.menu_font_size));
        ASSERT_TRUE(state.menu_font);
        link.show_menu = true;
    }
    void drawOverlay() { drawMenuOverlay(state, link, settings, window.get()); }

    // Rows [top, bottom) of the window hold some non-black pixel.
    bool inkInRows(int top, int bottom) const {
        return fixtures::anyPixelOtherThan(window.get(), 0, top, window->w, bottom, BLACK);
    }
    // First row with ink when `line` is rendered alone at the top.
    int firstInkRow(const std::string& line) const {
        common::SurfacePtr text(TTF_RenderUTF8_Solid(state.menu_font.get(), line.c_str(),
                                                     SDL_Color{255, 255, 255, 255}));
        common::SurfacePtr copy = fixtures::makeFrame(text->w, text->h);
        fixtures::fill(copy.get(), BLACK);
        SDL_BlitSurface(text.get(), nullptr, copy.get(), nullptr);
        for (int y = 0; y < copy->h; ++y) {
            if (fixtures::anyPixelOtherThan(copy.get(), 0, y, copy->w, y + 1, BLACK)) return y;
        }
        return -1;
    }
    int firstInkRowInWindow() const {
        for (int y = 0; y < window->h; ++y) {
            if (inkInRows(y, y + 1)) return y;
        }
        return -1;
    }

    common::SurfacePtr window;
    DisplayState state;
    link::LinkState link;
    DisplaySettings settings;
};

std::string cursorAt(int index) {
    return std::string(index, '\n') + "> Reset";
}

TEST_F(OverlayTest, CursorLineStaysInViewWhenFarDown) {
    // Spacing 13, limit 300 - 26 = 274: index 20 (260) needs no scroll,
    // index 25 (325) scrolls by 51 and its line starts at y = 276.
    const int ink = firstInkRow("> Reset");
    link.menu_data = cursorAt(20);
    drawOverlay();
    EXPECT_EQ(firstInkRowInWindow(), 2 + 260 + ink);

    fixtures::fill(window.get(), RED);
    link.menu_data = cursorAt(25);
    drawOverlay();
    EXPECT_EQ(firstInkRowInWindow(), 276 + ink);
    EXPECT_EQ(testing::pixel(window.get(), 399, 0), BLACK);
}

TEST_F(OverlayTest, TextIsWhiteWithoutAntialiasingAtTheMargin) {
    link.menu_data = "#####";
    drawOverlay();
    int other = 0;
    int leftmost = window->w;
    for (int y = 0; y < 40; ++y) {
        for (int x = 0; x < window->w; ++x) {
            const Rgb c = testing::pixel(window.get(), x, y);
            if (c == BLACK) continue;
            if (!(c == Rgb{255, 255, 255})) ++other;
            leftmost = std::min(leftmost, x);
        }
    }
    EXPECT_EQ(other, 0) << "only black and white";
    EXPECT_GE(leftmost, 2);
    EXPECT_LT(leftmost, 6);
}

TEST_F(OverlayTest, LineHoldingNulEndsTheOverlay) {
    // Lines overlap in rows, so the later ones are told apart by where
    // their text starts: short lines first, then indented ones.
    const std::string indent(10, ' ');
    link.menu_data = "A\nB\n" + indent + std::string("C\0C", 3) + "\n" + indent + "DDDD\n";
    drawOverlay();
    EXPECT_TRUE(inkInRows(2, 15));
    EXPECT_TRUE(inkInRows(15, 28));
    EXPECT_FALSE(fixtures::anyPixelOtherThan(window.get(), 60, 0, 400, 300, BLACK))
        << "the NUL line and the ones after stay black";
}

TEST_F(OverlayTest, NulLineAboveTheWindowStillEndsTheOverlay) {
    link.menu_data = std::string("\0\n", 2) + cursorAt(25);
    drawOverlay();
    EXPECT_FALSE(inkInRows(0, 300));
    EXPECT_EQ(testing::pixel(window.get(), 10, 10), BLACK);
}

TEST_F(OverlayTest, CarriageReturnsAreDroppedAndEmptyLinesAdvance) {
    link.menu_data = "\r\n\n\rA\rB\r\n";
    drawOverlay();
    const int ink = firstInkRow("AB");
    EXPECT_EQ(firstInkRowInWindow(), 2 + 2 * 13 + ink);
    // The line reads "AB": same pixels as "AB" drawn alone.
    fixtures::fill(window.get(), RED);
    link.menu_data = "\n\nAB";
    drawOverlay();
    common::SurfacePtr expected = fixtures::makeFrame(400, 300);
    SDL_BlitSurface(window.get(), nullptr, expected.get(), nullptr);
    link.menu_data = "\r\n\n\rA\rB\r\n";
    drawOverlay();
    EXPECT_EQ(0, std::memcmp(expected->pixels, window->pixels, expected->pitch * 300));
}

TEST_F(OverlayTest, WithoutFontOnlyTheBlackFill) {
    state.menu_font.reset();
    link.menu_data = "Menu\n> item";
    drawOverlay();
    EXPECT_FALSE(inkInRows(0, 300));
}

TEST_F(OverlayTest, DrawnOnlyWhenAllowedMenuTextAndQuiet) {
    struct Case {
        bool setting, flag;
        int waiting;
        bool drawn;
    };
    const Case cases[] = {{true, true, 0, true},
                          {false, true, 0, false},
                          {true, false, 0, false},
                          {true, true, 12, false}};
    fixtures::SkinFiles files;
    testing::writeSolidPng(files.image("bg.png"), 400, 300, RED);
    auto skin = files.load("nes", "<background name=\"main\" image=\"bg.png\"/>");
    for (const Case& c : cases) {
        fixtures::DrawRig r(*skin, skin->backgrounds.at(0), 400, 300);
        fixtures::fill(r.window.get(), RED);
        r.settings.show_menu = c.setting;
        r.link.show_menu = c.flag;
        r.link.dont_draw_menu = c.waiting;
        r.link.got_new_packet = true;
        r.draw();
        EXPECT_EQ(testing::pixel(r.window.get(), 5, 5), c.drawn ? BLACK : RED)
            << c.setting << c.flag << c.waiting;
        EXPECT_FALSE(r.link.got_new_packet);
    }
}

TEST_F(OverlayTest, CoversTheRightClickMenu) {
    fixtures::SkinFiles files;
    testing::writeSolidPng(files.image("bg.png"), 400, 300, RED);
    auto skin = files.load("nes", "<background name=\"main\" image=\"bg.png\"/>");
    fixtures::DrawRig r(*skin, skin->backgrounds.at(0), 400, 300);
    r.state.rcm_open = true;
    r.state.pointer_position = [] { return SDL_Point{0, 0}; };
    r.link.show_menu = true;
    r.draw();
    EXPECT_EQ(testing::pixel(r.window.get(), 0, 0), BLACK);
    EXPECT_TRUE(r.state.prev_rcm_open);
}

}  // namespace
}  // namespace ostrel::display
