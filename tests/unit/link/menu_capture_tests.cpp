/*
 * Feeds chunks of adapter bytes to stripMenuData and checks what it returns and what it leaves in
 * the MenuCapture. A screen is the text between two framing sequences, so it counts as complete
 * when the next framing arrives, and the text after that framing stays buffered. The capture
 * carries its text from one call to the next, which is why the cases preset its buffer or split a
 * sequence over several chunks.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "link/menu_capture.h"

namespace ostrel::link {
namespace {

using namespace std::string_literals;

const std::string FRAMING(MENU_FRAMING);

struct CaptureCase {
    const char* name;
    std::string buffer_before;
    std::vector<std::string> chunks;
    std::vector<std::string> completed;  // each screen shown at once
    std::string buffer_after;
};

TEST(MenuCapture, CompletesEachCleanScreenOnce) {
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
    // The framing is looked for in the joined text and not in a single chunk: with its first six
    // characters already buffered, a lone H completes it and hands over the text before it.
    for (const CaptureCase& c : cases) {
        MenuCapture capture;
        capture.menu_buffer = c.buffer_before;
        std::vector<std::string> completed;
        for (const std::string& chunk : c.chunks) {
            if (auto screen = stripMenuData(capture, chunk)) completed.push_back(*screen);
        }
        EXPECT_EQ(completed, c.completed) << c.name;
        EXPECT_EQ(capture.menu_buffer, c.buffer_after) << c.name;
        EXPECT_EQ(capture.menu_data, c.buffer_after) << c.name;
    }
}

// The limit applies to old and new bytes together: 4999+1 makes 5000 and stays, 5000+1 makes 5001
// and empties the whole buffer, the new chunk included.
TEST(MenuCapture, EmptiesTheBufferPastItsLimit) {
    const struct {
        std::size_t before, chunk;
        std::size_t after;
    } cases[] = {{4999, 1, 5000}, {5000, 1, 0}, {0, 5001, 0}, {4000, 2000, 0}};
    for (const auto& c : cases) {
        MenuCapture capture;
        capture.menu_buffer.assign(c.before, 'x');
        stripMenuData(capture, std::string(c.chunk, 'y'));
        EXPECT_EQ(capture.menu_buffer.size(), c.after) << c.before << "+" << c.chunk;
        EXPECT_EQ(capture.menu_data, capture.menu_buffer);
    }
}

TEST(MenuCapture, GoesOnAfterTheLimitWithWhatFollows) {
    MenuCapture capture;
    capture.menu_buffer.assign(5000, 'x');
    // This makes 5001 bytes without a framing, so they are dropped and the next screen is just A,
    // without the old x's in front.
    EXPECT_EQ(stripMenuData(capture, "x"), std::nullopt);
    EXPECT_EQ(stripMenuData(capture, "A" + FRAMING + "B"), "A");
    EXPECT_EQ(capture.menu_data, "B");
}

}  // namespace
}  // namespace ostrel::link
