/*
 * Checks how the adapter's menu text becomes a black screen with white lines: bytes are converted
 * to UTF-8, the scroll offset is worked out from the cursor line, and the lines are drawn from
 * that offset. The first tests call the conversion and the scrolling alone; the rest draw into a
 * window and look for pixels that are not black. Expected rows come from the line spacing plus the
 * blank rows the font leaves above a glyph, measured by rendering the same text alone.
 */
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
    // Codes below 128 stay one byte. Higher ones become two, the top two bits in the first and the
    // low six in the second: e9 gives c0 + 3 = c3 and 80 + 29 = a9, both in hex.
    const std::pair<std::string, std::string> cases[] = {
        {"Menu > 1", "Menu > 1"},   {"\x01\x1b\x7f", "\x01\x1b\x7f"}, {"\x80", "\xc2\x80"},
        {"caf\xe9", "caf\xc3\xa9"}, {"\xa0\xff", "\xc2\xa0\xc3\xbf"}, {"", ""},
    };
    for (const auto& [latin1, utf8] : cases) EXPECT_EQ(latin1ToUtf8(latin1), utf8);
}

// `count` lines; the line at `cursor` (if any) starts with `prefix` and ">".
std::string menuText(int count, int cursor, const std::string& prefix = "") {
    std::string text;
    for (int i = 0; i < count; ++i) {
        // Separators go between lines only, so text appended by a case starts on the last line
        // unless it brings its own newline.
        if (i > 0) text += "\r\n";
        text += i == cursor ? prefix + "> item" : "  item";
    }
    return text;
}

TEST(MenuScroll, KeepsTheCursorLineInView) {
    EXPECT_EQ(menu_spacing(16), 13);
    const struct {
        const char* name;
        std::string text;
        int window_height, font_size, offset;
    } cases[] = {
        {"cursor 20 fits", menuText(30, 20), 300, 16, 0},
        {"cursor 25 scrolls", menuText(30, 25), 300, 16, 51},
        {"no cursor line", menuText(30, -1), 300, 16, 0},
        {"the later cursor line counts", menuText(30, 25) + "\n>", 300, 16, 30 * 13 - 274},
        {"'>' after other text is no cursor", menuText(30, 5) + "\nx >", 300, 16, 0},
        {"spaces, tabs and CR before '>'", menuText(30, 25, " \t\r"), 300, 16, 51},
        {"codes 11, 12, 28-31, 133, 160", menuText(30, 25, "\v\f\x1c\x1d\x1e\x1f\x85\xa0"), 300, 16,
         51},
        {"other characters before '>'", menuText(30, 25, "\x01"), 300, 16, 0},
        {"small window", menuText(3, 2), 20, 10, 2 * 7 - (20 - 14)},
        {"empty text", "", 300, 16, 0},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(getMenuYOffset(c.text, c.window_height, c.font_size), c.offset) << c.name;
    }
}

// The overlay drawn over a red 400 x 300 window with font.ttf at 16 points.
class OverlayTest : public ::testing::Test {
protected:
    void SetUp() override {
        window = fixtures::makeFrame(400, 300);
        // Red makes the overlay's own black fill visible to the tests: a spot it misses stays red.
        fixtures::fill(window.get(), RED);
        // Only borrowed: the fixture's window owns the surface, and being declared before the
        // state it is destroyed after it.
        state.gameDisplay = window.get();
        state.window_width = 400;
        state.window_height = 300;
        state.menu_font.reset(TTF_OpenFont(fixtures::MONO_FONT, settings.menu_font_size));
        ASSERT_TRUE(state.menu_font);
    }
    void drawOverlay() { drawMenuOverlay(state, menu_data, settings, window.get()); }

    // Rows [top, bottom) of the window hold some non-black pixel.
    bool inkInRows(int top, int bottom) const {
        // Red left from the setup counts as ink too, so a false result also proves that these rows
        // were filled.
        return fixtures::anyPixelOtherThan(window.get(), 0, top, window->w, bottom, BLACK);
    }
    // First row with ink when `line` is rendered alone at the top.
    int firstInkRow(const std::string& line) const {
        // Solid rendering gives a surface with a transparent background, so it is blitted onto
        // black; after that, pixels that are not black belong to the glyphs.
        common::SurfacePtr text(TTF_RenderUTF8_Solid(state.menu_font.get(), line.c_str(),
                                                     SDL_Color{255, 255, 255, 255}));
        common::SurfacePtr copy = fixtures::makeFrame(text->w, text->h);
        fixtures::fill(copy.get(), BLACK);
        SDL_BlitSurface(text.get(), nullptr, copy.get(), nullptr);
        for (int y = 0; y < copy->h; ++y) {
            if (fixtures::anyPixelOtherThan(copy.get(), 0, y, copy->w, y + 1, BLACK)) return y;
        }
        // Nothing but black, as for a line of spaces.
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
    std::string menu_data;
    DisplaySettings settings;
};

std::string cursorAt(int index) {
    // The newlines in front make `index` empty lines, which puts the cursor on line `index`,
    // counted from 0.
    return std::string(index, '\n') + "> Reset";
}

TEST_F(OverlayTest, CursorLineStaysInViewWhenFarDown) {
    // Spacing 13, limit 300 - 26 = 274: index 20 (260) needs no scroll,
    // index 25 (325) scrolls by 51 and its line starts at y = 276.
    const int ink = firstInkRow("> Reset");
    menu_data = cursorAt(20);
    drawOverlay();
    EXPECT_EQ(firstInkRowInWindow(), 2 + 260 + ink);

    // Painted red again so that the second drawing has to clear the window itself.
    fixtures::fill(window.get(), RED);
    menu_data = cursorAt(25);
    drawOverlay();
    EXPECT_EQ(firstInkRowInWindow(), 276 + ink);
    EXPECT_EQ(testing::pixel(window.get(), 399, 0), BLACK);
}

TEST_F(OverlayTest, TextIsWhiteWithoutAntialiasingAtTheMargin) {
    menu_data = "#####";
    drawOverlay();
    int other = 0;
    int leftmost = window->w;
    for (int y = 0; y < 40; ++y) {
        for (int x = 0; x < window->w; ++x) {
            const Rgb c = testing::pixel(window.get(), x, y);
            if (c == BLACK) continue;
            // Grey would come from smoothed edges, and red from a gap in the fill.
            if (!(c == Rgb{255, 255, 255})) ++other;
            leftmost = std::min(leftmost, x);
        }
    }
    EXPECT_EQ(other, 0) << "only black and white";
    EXPECT_GE(leftmost, 2);
    // Text starts at x = 2; the pixels up to 5 allow for the blank space the font leaves left of
    // the glyph.
    EXPECT_LT(leftmost, 6);
}

TEST_F(OverlayTest, LineHoldingNulEndsTheOverlay) {
    // Lines overlap in rows, so the later ones are told apart by where
    // their text starts: short lines first, then indented ones.
    const std::string indent(10, ' ');
    // The explicit length keeps the NUL and the C after it; read as a plain C string, the literal
    // would end at the first C.
    menu_data = "A\nB\n" + indent + std::string("C\0C", 3) + "\n" + indent + "DDDD\n";
    drawOverlay();
    // Lines start at 2 and 15, one spacing of 13 apart.
    EXPECT_TRUE(inkInRows(2, 15));
    EXPECT_TRUE(inkInRows(15, 28));
    EXPECT_FALSE(fixtures::anyPixelOtherThan(window.get(), 60, 0, 400, 300, BLACK))
        << "the NUL line and the ones after stay black";
}

TEST_F(OverlayTest, NulLineAboveTheWindowStillEndsTheOverlay) {
    menu_data = std::string("\0\n", 2) + cursorAt(25);
    drawOverlay();
    EXPECT_FALSE(inkInRows(0, 300));
    EXPECT_EQ(testing::pixel(window.get(), 10, 10), BLACK);
}

TEST_F(OverlayTest, CarriageReturnsAreDroppedAndEmptyLinesAdvance) {
    menu_data = "\r\n\n\rA\rB\r\n";
    drawOverlay();
    const int ink = firstInkRow("AB");
    EXPECT_EQ(firstInkRowInWindow(), 2 + 2 * 13 + ink);
    // The line reads "AB": same pixels as "AB" drawn alone.
    fixtures::fill(window.get(), RED);
    menu_data = "\n\nAB";
    drawOverlay();
    // A copy, because the next drawing goes into the same window. Both surfaces are made with the
    // same call and size, which lets their bytes be compared whole.
    common::SurfacePtr expected = fixtures::makeFrame(400, 300);
    SDL_BlitSurface(window.get(), nullptr, expected.get(), nullptr);
    menu_data = "\r\n\n\rA\rB\r\n";
    drawOverlay();
    EXPECT_EQ(0, std::memcmp(expected->pixels, window->pixels, expected->pitch * 300));
}

TEST_F(OverlayTest, WithoutFontOnlyTheBlackFill) {
    state.menu_font.reset();
    menu_data = "Menu\n> item";
    drawOverlay();
    EXPECT_FALSE(inkInRows(0, 300));
}

TEST_F(OverlayTest, CoversTheRightClickMenu) {
    fixtures::SkinFiles files;
    testing::writeSolidPng(files.image("bg.png"), 400, 300, RED);
    auto skin = files.load("nes", "<background name=\"main\" image=\"bg.png\"/>");
    fixtures::DrawRig r(*skin, skin->backgrounds.at(0), 400, 300);
    r.state.rcm_open = true;
    // A fixed pointer position, so that the result does not depend on the real mouse.
    r.state.pointer_position = [] { return SDL_Point{0, 0}; };
    const std::string menu = "Menu";
    WindowLayers layers;
    // The layers hold a pointer to the text, so the string has to outlive the drawing.
    layers.overlay = &menu;
    r.draw(layers);
    // The corner lies outside the text's margin of 2, so the black there is the fill, over the red
    // background and the open menu.
    EXPECT_EQ(testing::pixel(r.window.get(), 0, 0), BLACK);
}

}  // namespace
}  // namespace ostrel::display
