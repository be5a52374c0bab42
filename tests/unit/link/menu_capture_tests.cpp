#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "link/menu_capture.h"

namespace ostrel::link {
namespace {

using namespace std::string_literals;

const std::string FRAMING(MENU_FRAMING);

// What an immediate draw saw.
struct Draw {
    std::string menu_data;
    int dont_draw_menu;
    bool operator==(const Draw&) const = default;
};

struct CaptureCase {
    const char* name;
    std::string buffer_before;
    std::vector<std::string> chunks;
    std::vector<std::string> drawn;  // menu_data at each immediate draw
    std::string buffer_after;
};

TEST(MenuCapture, DrawsEachCompletedScreenOnce) {
    const std::string a = "Screen A\r\n> one\r\n";
    const CaptureCase cases[] = {
        {"framing first: the empty text before it is drawn", "", {FRAMING + a}, {""}, a},
        {"end of A, framing, start of B",
         "Scr",
         {"een A\r\n> one\r\n" + FRAMING + "Scr"},
         {a},
         "Scr"},
        {"two framings in one chunk: no draw", "", {FRAMING + a + FRAMING + "B"}, {}, "B"},
        {"framing split after three characters",
         a,
         {FRAMING.substr(0, 3), FRAMING.substr(3) + "B"},
         {a},
         "B"},
        {"split one character before its end", a, {FRAMING.substr(0, 6), "H"}, {a}, ""},
        {"screen with its own escapes: no draw", "", {"X\x1b[1mY" + FRAMING + "B"}, {}, "B"},
        {"chunk ends right after the framing", "", {a + FRAMING}, {a}, ""},
        {"packet traffic before the first screen", "", {"\n1\0\n"s}, {}, "\n1\0\n"s},
        {"packets then a screen", "\n1\n1", {"\n" + FRAMING + "M"}, {"\n1\n1\n"}, "M"},
    };
    for (const CaptureCase& c : cases) {
        LinkState link;
        link.menu_buffer = c.buffer_before;
        std::vector<std::string> drawn;
        for (const std::string& chunk : c.chunks) {
            stripMenuData(link, chunk, [&] { drawn.push_back(link.menu_data); });
        }
        EXPECT_EQ(drawn, c.drawn) << c.name;
        EXPECT_EQ(link.menu_buffer, c.buffer_after) << c.name;
        EXPECT_EQ(link.menu_data, c.buffer_after) << c.name;
    }
}

TEST(MenuCapture, HoldsTheWaitingCountAtZeroOnlyDuringTheDraw) {
    LinkState link;
    link.dont_draw_menu = 42;
    std::vector<Draw> draws;
    stripMenuData(link, "A" + FRAMING, [&] {
        draws.push_back({link.menu_data, link.dont_draw_menu});
    });
    EXPECT_EQ(draws, (std::vector<Draw>{{"A", 0}}));
    EXPECT_EQ(link.dont_draw_menu, 42);
    EXPECT_EQ(link.menu_data, "");
}

TEST(MenuCapture, EmptiesTheBufferPastItsLimit) {
    const struct {
        std::size_t before, chunk;
        std::size_t after;
    } cases[] = {{4999, 1, 5000}, {5000, 1, 0}, {0, 5001, 0}, {4000, 2000, 0}};
    for (const auto& c : cases) {
        LinkState link;
        link.menu_buffer.assign(c.before, 'x');
        stripMenuData(link, std::string(c.chunk, 'y'), {});
        EXPECT_EQ(link.menu_buffer.size(), c.after) << c.before << "+" << c.chunk;
        EXPECT_EQ(link.menu_data, link.menu_buffer);
    }
}

TEST(MenuCapture, GoesOnAfterTheLimitWithWhatFollows) {
    LinkState link;
    link.menu_buffer.assign(5000, 'x');
    stripMenuData(link, "x", {});
    std::vector<std::string> drawn;
    stripMenuData(link, "A" + FRAMING + "B", [&] { drawn.push_back(link.menu_data); });
    EXPECT_EQ(drawn, std::vector<std::string>{"A"});
    EXPECT_EQ(link.menu_data, "B");
}

// `count` lines; the line at `cursor` (if any) starts with `prefix` and ">".
std::string menuText(int count, int cursor, const std::string& prefix = "") {
    std::string text;
    for (int i = 0; i < count; ++i) {
        if (i > 0) text += "\r\n";
        text += i == cursor ? prefix + "> item" : "  item";
    }
    return text;
}

TEST(MenuCapture, ScrollsToKeepTheCursorLineInView) {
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

}  // namespace
}  // namespace ostrel::link
