// The skins that ship with the program: each loads without a warning, offers
// at least two backgrounds, every control its console sends moves some
// element and has a counter that stays on the picture, so a newcomer sees
// every press, and each comes with a twin at twice the size.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <set>
#include <string>

#include "common/game_console/game_console.h"
#include "skin/discovery.h"
#include "support/recorded_output.h"

using namespace ostrel::skin;
using ostrel::common::Console;

namespace {

// Several skins for one console collapse into one entry, so the result shows which consoles are
// covered and not how many skins there are.
std::set<Console> consoles(const std::vector<std::unique_ptr<Skin>>& skins) {
    std::set<Console> types;
    for (const auto& skin : skins) types.insert(skin->console);
    return types;
}

// A template because buttons, analogs, range buttons and counters are different types that share
// only the name member used here.
template <class Elements>
bool someElementNamed(const Elements& elements, std::string_view name) {
    return std::any_of(elements.begin(), elements.end(),
                       [&](const auto& element) { return element.name == name; });
}

// The returned pointer belongs to the list and is valid only while the list keeps that skin. No
// match gives null, which callers have to check.
const Skin* skinNamed(const std::vector<std::unique_ptr<Skin>>& skins, const std::string& name) {
    for (const auto& skin : skins) {
        if (skin->name == name) return skin.get();
    }
    return nullptr;
}

// The length is compared first because the subtraction is unsigned: for a text shorter than the
// ending it would wrap around and substr would throw.
bool endsWith(std::string_view text, std::string_view end) {
    return text.size() >= end.size() && text.substr(text.size() - end.size()) == end;
}

// Image elements of the twin sit at twice the place and size of the original's.
template <class Elements>
void expectDoubled(const Elements& original, const Elements& twin, const std::string& what) {
    // Protects the indexing below. A failed ASSERT leaves only this helper, so the calling test
    // carries on and must not assume equal lengths afterwards.
    ASSERT_EQ(original.size(), twin.size()) << what;
    for (std::size_t i = 0; i < original.size(); ++i) {
        EXPECT_EQ(twin[i].x, 2 * original[i].x) << what << " " << i;
        EXPECT_EQ(twin[i].y, 2 * original[i].y) << what << " " << i;
        EXPECT_EQ(twin[i].width, 2 * original[i].width) << what << " " << i;
        EXPECT_EQ(twin[i].height, 2 * original[i].height) << what << " " << i;
    }
}

// One stick element draws two axes, so a match on either of its names counts.
bool someStickOn(const Skin& skin, std::string_view axis) {
    return std::any_of(skin.sticks.begin(), skin.sticks.end(), [&](const Stick& stick) {
        return stick.xname == axis || stick.yname == axis;
    });
}

}  // namespace

TEST(ShippedSkins, LoadWithoutWarningsForEveryConsole) {
    const ostrel::testing::RecordedOutput printed;
    // The skins are searched for from the directory in OSTREL_SOURCE_DIR, which has to be set when
    // the tests run.
    const auto skins = discoverSkins(std::getenv("OSTREL_SOURCE_DIR"), printed.output());
    // Comparing with the empty text makes the failure message show the warnings themselves.
    EXPECT_EQ(printed.text(), "");
    // An exact comparison: a console without a skin fails, and so does a skin for a console not
    // listed here.
    EXPECT_EQ(consoles(skins),
              (std::set<Console>{Console::nes, Console::snes, Console::n64, Console::gamecube}));
    for (const auto& skin : skins) {
        EXPECT_GE(skin->backgrounds.size(), 2u) << skin->name;
        EXPECT_TRUE(skin->hasCounters()) << skin->name;
    }
}

TEST(ShippedSkins, EveryControlTheConsoleSendsMovesAnElement) {
    const ostrel::testing::RecordedOutput printed;
    const auto skins = discoverSkins(std::getenv("OSTREL_SOURCE_DIR"), printed.output());
    for (const auto& skin : skins) {
        const ostrel::common::ConsoleInfo& info = ostrel::common::consoleInfo(skin->console);
        for (const auto& bit : info.buttons) {
            EXPECT_TRUE(someElementNamed(skin->buttons, bit.name))
                << skin->name << ": " << bit.name;
        }
        for (const auto& stick : info.sticks) {
            // The two axes are looked up one by one, so a skin that draws only the horizontal half
            // of a stick fails on the vertical name.
            for (const std::string_view axis : {stick.x.name, stick.y.name}) {
                EXPECT_TRUE(someStickOn(*skin, axis)) << skin->name << ": " << axis;
            }
        }
        for (const auto& byte : info.triggers) {
            const std::string_view trigger = byte.name;
            // A trigger must appear twice, as an analog element and as a range button; one of them
            // is not enough.
            EXPECT_TRUE(someElementNamed(skin->analogs, trigger)) << skin->name << ": " << trigger;
            EXPECT_TRUE(someElementNamed(skin->rangebuttons, trigger))
                << skin->name << ": " << trigger;
        }
    }
}

TEST(ShippedSkins, EveryButtonHasACounterWhoseTextStaysOnEveryBackground) {
    const ostrel::testing::RecordedOutput printed;
    const auto skins = discoverSkins(std::getenv("OSTREL_SOURCE_DIR"), printed.output());
    // Without this an empty list would skip the loops below and the test would pass with nothing
    // checked.
    ASSERT_FALSE(skins.empty());
    for (const auto& skin : skins) {
        for (const auto& bit : ostrel::common::consoleInfo(skin->console).buttons) {
            EXPECT_TRUE(someElementNamed(skin->counters, bit.name))
                << skin->name << ": " << bit.name;
        }
        // Not const, because the test sets a value and has the counter draw it.
        for (Counter& counter : skin->counters) {
            // Five digits: what a long session reaches.
            counter.value = 99999;
            // Draws the text for the value just set. Measuring before this call would give the
            // width of an earlier, shorter number.
            counter.updateSurface();
            ASSERT_TRUE(counter.surface) << skin->name << ": " << counter.name;
            // The same counter must fit on each background, so the smallest one decides how far
            // right and down it may sit.
            for (const Background& background : skin->backgrounds) {
                // The surface starts at the counter's position, so position plus size is its far
                // edge, which may touch the border but not cross it.
                EXPECT_LE(counter.x + counter.surface->w, background.width)
                    << skin->name << ": " << counter.name;
                EXPECT_LE(counter.y + counter.surface->h, background.height)
                    << skin->name << ": " << counter.name;
            }
        }
    }
}

TEST(ShippedSkins, EachSkinHasATwinAtTwiceTheSize) {
    const ostrel::testing::RecordedOutput printed;
    const auto skins = discoverSkins(std::getenv("OSTREL_SOURCE_DIR"), printed.output());
    ASSERT_FALSE(skins.empty());
    int twins = 0;
    for (const auto& skin : skins) {
        // The larger skins are the twins being looked for; without the skip, each would need a
        // twin of its own named " 2x 2x".
        if (endsWith(skin->name, " 2x")) continue;
        const Skin* twin = skinNamed(skins, skin->name + " 2x");
        ASSERT_NE(twin, nullptr) << skin->name;
        ++twins;
        EXPECT_EQ(twin->console, skin->console);
        // Stops the test before the loop indexes both lists with one counter.
        ASSERT_EQ(twin->backgrounds.size(), skin->backgrounds.size()) << skin->name;
        for (std::size_t i = 0; i < skin->backgrounds.size(); ++i) {
            EXPECT_EQ(twin->backgrounds[i].name, skin->backgrounds[i].name);
            EXPECT_EQ(twin->backgrounds[i].width, 2 * skin->backgrounds[i].width);
            EXPECT_EQ(twin->backgrounds[i].height, 2 * skin->backgrounds[i].height);
        }
        expectDoubled(skin->details, twin->details, skin->name + " details");
        expectDoubled(skin->buttons, twin->buttons, skin->name + " buttons");
        expectDoubled(skin->rangebuttons, twin->rangebuttons, skin->name + " rangebuttons");
        expectDoubled(skin->sticks, twin->sticks, skin->name + " sticks");
        expectDoubled(skin->analogs, twin->analogs, skin->name + " analogs");
        // Bounded by both lists because expectDoubled may have reported different lengths and
        // returned without ending this test.
        for (std::size_t i = 0; i < skin->sticks.size() && i < twin->sticks.size(); ++i) {
            EXPECT_EQ(twin->sticks[i].xrange, 2 * skin->sticks[i].xrange) << skin->name;
            EXPECT_EQ(twin->sticks[i].yrange, 2 * skin->sticks[i].yrange) << skin->name;
        }
        ASSERT_EQ(twin->counters.size(), skin->counters.size()) << skin->name;
        for (std::size_t i = 0; i < skin->counters.size(); ++i) {
            // Counters are paired by position in the list, so equal names show that both skins
            // list them in the same order before places and sizes are compared.
            EXPECT_EQ(twin->counters[i].name, skin->counters[i].name) << skin->name;
            EXPECT_EQ(twin->counters[i].prefix, skin->counters[i].prefix) << skin->name;
            EXPECT_EQ(twin->counters[i].x, 2 * skin->counters[i].x) << skin->name;
            EXPECT_EQ(twin->counters[i].y, 2 * skin->counters[i].y) << skin->name;
            // The text grows through its size, so this has to double along with the position for
            // the counter to keep its place in the picture.
            EXPECT_EQ(twin->counters[i].size, 2 * skin->counters[i].size) << skin->name;
        }
    }
    // Counts the skins that have a twin, not the twins found in the folder. Shipping another pair
    // means raising this number.
    EXPECT_EQ(twins, 4);
}

namespace {

// Reads one pixel without checking the coordinates. The surface must have four bytes per pixel,
// which the callers' tests assert first.
Uint8 alphaAt(const SDL_Surface* image, int x, int y) {
    // Rows are stepped in bytes by the pitch, which can be larger than width times four when rows
    // are padded. Only within the row is the index counted in pixels.
    const auto* row = static_cast<const Uint8*>(image->pixels) + y * image->pitch;
    Uint8 r, g, b, a;
    // Decoding through the surface's own format makes the result independent of the order in which
    // the channels are stored.
    SDL_GetRGBA(reinterpret_cast<const Uint32*>(row)[x], image->format, &r, &g, &b, &a);
    return a;
}

}  // namespace

// For laying the controller over footage: a background that is the
// controller alone, clear around it, solid inside, and anti-aliased between.
TEST(ShippedSkins, EachHasATransparentBackgroundOfTheControllerAlone) {
    const ostrel::testing::RecordedOutput printed;
    const auto skins = discoverSkins(std::getenv("OSTREL_SOURCE_DIR"), printed.output());
    ASSERT_FALSE(skins.empty());
    for (const auto& skin : skins) {
        const auto found =
            std::find_if(skin->backgrounds.begin(), skin->backgrounds.end(),
                         [](const Background& b) { return b.name == "Transparent"; });
        ASSERT_NE(found, skin->backgrounds.end()) << skin->name;
        const SDL_Surface* image = found->img.get();
        ASSERT_NE(image, nullptr) << skin->name;
        ASSERT_EQ(image->format->BytesPerPixel, 4) << skin->name;
        // Each pixel lands in exactly one of these: alpha 0, alpha 255, or anything between.
        int clear = 0, solid = 0, partial = 0;
        for (int y = 0; y < image->h; ++y) {
            for (int x = 0; x < image->w; ++x) {
                const Uint8 alpha = alphaAt(image, x, y);
                (alpha == 0 ? clear : alpha == 255 ? solid : partial) += 1;
            }
        }
        // Two opposite corners must be clear and the centre solid, which catches an inverted
        // picture that the totals alone could let through.
        EXPECT_EQ(alphaAt(image, 0, 0), 0) << skin->name;
        EXPECT_EQ(alphaAt(image, image->w - 1, image->h - 1), 0) << skin->name;
        EXPECT_EQ(alphaAt(image, image->w / 2, image->h / 2), 255) << skin->name;
        // The shares are low bounds: more than a twentieth clear and more than a quarter solid.
        // For 400 x 200 pixels that is over 4000 and over 20000.
        EXPECT_GT(clear, image->w * image->h / 20) << skin->name;
        EXPECT_GT(solid, image->w * image->h / 4) << skin->name;
        EXPECT_GT(partial, 0) << skin->name;  // edges are smoothed, not cut out
    }
}

namespace {

// Points into the skin's own list, so the result is valid only while that list stays unchanged;
// null means there is no background of that name.
const Background* backgroundNamed(const Skin& skin, std::string_view name) {
    for (const Background& background : skin.backgrounds) {
        if (background.name == name) return &background;
    }
    return nullptr;
}

// Needs the same four-byte surface and coordinates inside the image as alphaAt.
SDL_Color colourAt(const SDL_Surface* image, int x, int y) {
    const auto* row = static_cast<const Uint8*>(image->pixels) + y * image->pitch;
    SDL_Color colour;
    SDL_GetRGBA(reinterpret_cast<const Uint32*>(row)[x], image->format, &colour.r, &colour.g,
                &colour.b, &colour.a);
    return colour;
}

// SDL_Color is a plain C struct without a comparison operator. Alpha is included, so a pixel that
// only became more transparent counts as different.
bool sameColour(SDL_Color a, SDL_Color b) {
    return a.r == b.r && a.g == b.g && a.b == b.b && a.a == b.a;
}

// Pixels of the Dark background that the Practice one draws otherwise.
int differencesOverDark(const SDL_Surface* dark, const SDL_Surface* practice) {
    // Compares equal coordinates over the dark image's area, so the pictures must line up at the
    // top left corner and the practice image must be at least as large. Anything to the right of
    // the dark one is not looked at.
    int differences = 0;
    for (int y = 0; y < dark->h; ++y) {
        for (int x = 0; x < dark->w; ++x) {
            if (!sameColour(colourAt(dark, x, y), colourAt(practice, x, y))) ++differences;
        }
    }
    return differences;
}

}  // namespace

// The elements without a target are placed for the controller's canvas, so
// the Practice background keeps the Dark one's picture where they land and
// only adds opaque room to its right for what is drawn on it alone.
TEST(ShippedSkins, EachHasAPracticeBackgroundThatIsTheDarkOneWithRoomBeside) {
    const ostrel::testing::RecordedOutput printed;
    const auto skins = discoverSkins(std::getenv("OSTREL_SOURCE_DIR"), printed.output());
    ASSERT_FALSE(skins.empty());
    for (const auto& skin : skins) {
        const Background* dark = backgroundNamed(*skin, "Dark");
        const Background* practice = backgroundNamed(*skin, "Practice");
        ASSERT_NE(dark, nullptr) << skin->name;
        ASSERT_NE(practice, nullptr) << skin->name;
        const SDL_Surface* dark_image = dark->img.get();
        const SDL_Surface* practice_image = practice->img.get();
        ASSERT_NE(dark_image, nullptr) << skin->name;
        ASSERT_NE(practice_image, nullptr) << skin->name;
        EXPECT_EQ(practice_image->h, dark_image->h) << skin->name;
        // Asks for at least 200 extra columns. It is an assertion because the comparison below
        // reads the practice image across the full width of the dark one.
        ASSERT_GE(practice_image->w, dark_image->w + 200) << skin->name;
        ASSERT_EQ(practice_image->format->BytesPerPixel, 4) << skin->name;
        // Equal formats mean that the dark image also has four bytes per pixel, which colourAt
        // needs, so only one of the two is checked for it directly.
        ASSERT_EQ(dark_image->format->format, practice_image->format->format) << skin->name;
        // Counting the differing pixels gives one number in the failure message instead of a line
        // for each pixel.
        EXPECT_EQ(differencesOverDark(dark_image, practice_image), 0) << skin->name;
        // The top right pixel lies in the added room and stands for it here.
        EXPECT_EQ(colourAt(practice_image, practice_image->w - 1, 0).a, 255) << skin->name;
        EXPECT_EQ(practice->color, dark->color) << skin->name;
    }
}
