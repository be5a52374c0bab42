/*
 * Constructs skin elements straight from attribute maps, without a skin file, and checks their
 * fields, images, text and warnings. Bad input is reported through `success` and the diagnostic
 * sink, so the tests look at both. The two fixtures differ in what they need: image elements read
 * from a temporary skin directory, while counters need installed fonts. In both, the construct
 * helpers insist on silence unless the caller passes a string for the output, so a test that
 * expects a warning must pass one. The font cache is tested by itself at the end.
 */
#include <SDL_ttf.h>
#include <gtest/gtest.h>

#include <algorithm>

#include "skin/elements.h"
#include "skin/font_lookup.h"
#include "skin/image_limits.h"
#include "skin_test_support.h"

namespace ostrel::skin {
namespace {

using ostrel::testing::pixelValue;
using ostrel::testing::ProgramDir;

// A skin directory holding a 4x2 opaque image "a.png".
class ElementTest : public ::testing::Test {
protected:
    // Width and height differ, so mixing them up shows in the tests, and pure opaque red reads
    // back as 0xFFFF0000.
    ElementTest() { program.writeSkinPng("s/a.png", 4, 2, {255, 0, 0}); }

    std::string dir() const { return program.skinPath("s"); }

    template <class Element>
    Element construct(const Attributes& attributes, std::string* output = nullptr) {
        // The sink and the image budget live for this call alone. Each element starts with an
        // unused budget, and the returned element must not need either of them afterwards.
        skin_tests::RecordingSink recording;
        const DiagnosticSink sink = recording.sink();
        ImageBudget images;
        Element element(attributes, dir(), images, ElementReport(sink, "skin.xml", 1, "element"));
        const std::string printed = recording.printed();
        if (output) {
            *output = printed;
        } else {
            EXPECT_EQ(printed, "");
        }
        return element;
    }

    // Entries in `extra` replace defaults with the same key, so {{"x", "-5"}} changes x and keeps
    // the rest. A key cannot be removed this way, so tests for a missing attribute write out the
    // whole map.
    static Attributes button(Attributes extra = {}) {
        Attributes attributes{{"image", "a.png"}, {"name", "a"}, {"x", "1"}, {"y", "2"}};
        for (auto& [key, value] : extra) attributes[key] = value;
        return attributes;
    }

    ProgramDir program;
};

TEST_F(ElementTest, ButtonTakesImageSizeAndPosition) {
    const Button b = construct<Button>(button());
    ASSERT_TRUE(b.success);
    EXPECT_EQ(b.image, dir() + "/a.png");
    EXPECT_EQ(b.state, ButtonState::released);
    EXPECT_EQ(b.name, "a");
    EXPECT_EQ(b.x, 1);
    EXPECT_EQ(b.y, 2);
    EXPECT_EQ(b.width, 4);
    EXPECT_EQ(b.height, 2);
    EXPECT_FALSE(b.targets);
    EXPECT_TRUE(b.ignores.empty());
    ASSERT_TRUE(b.img);
    EXPECT_EQ(b.img->format->format, common::IMAGE_PIXEL_FORMAT);
    EXPECT_EQ(pixelValue(b.img.get(), 0, 0), 0xFFFF0000u);
}

TEST_F(ElementTest, ImageIsScaledToWidthAndHeightAtLoad) {
    // The image is resized once, at construction, so its surface already has the requested size.
    // Pixel (7, 4) is the last one of the 8x5 result and lies outside the 4x2 original.
    const Detail d = construct<Detail>(button({{"width", "8"}, {"height", "5"}}));
    ASSERT_TRUE(d.success);
    EXPECT_EQ(d.width, 8);
    EXPECT_EQ(d.height, 5);
    EXPECT_EQ(d.img->w, 8);
    EXPECT_EQ(d.img->h, 5);
    EXPECT_EQ(pixelValue(d.img.get(), 7, 4), 0xFFFF0000u);
}

TEST_F(ElementTest, RequiredAttributesDropSilently) {
    struct Case {
        const char* what;
        Attributes attributes;
    };
    const Case cases[] = {
        {"no image", {{"name", "a"}, {"x", "1"}, {"y", "2"}}},
        {"no name", {{"image", "a.png"}, {"x", "1"}, {"y", "2"}}},
        {"negative x", button({{"x", "-5"}})},
        {"decimal y", button({{"y", "1.0"}})},
        {"empty x", button({{"x", ""}})},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // No output string is passed, so construct() also fails the test if dropping the element
        // prints anything.
        EXPECT_FALSE(construct<Button>(c.attributes).success);
    }
}

TEST_F(ElementTest, IntegerGrammarAppliesToPositionAndSize) {
    // Spaces are removed before parsing, so " 1 2 " is 12. A bad width falls back to the image's
    // own, unlike a bad x or y, which drops the element.
    const Button b = construct<Button>(button({{"x", " 1 2 "}, {"width", "abc"}}));
    ASSERT_TRUE(b.success);
    EXPECT_EQ(b.x, 12);
    EXPECT_EQ(b.width, 4);  // not an integer: the image's own width stays
}

TEST_F(ElementTest, UnlistedAttributeNamedDirIsIgnored) {
    // The directory is given as a constructor argument, so an attribute of the same name must not
    // redirect the image path.
    const Button b = construct<Button>(button({{"dir", "/nowhere"}}));
    ASSERT_TRUE(b.success);
    EXPECT_EQ(b.image, dir() + "/a.png");
}

TEST_F(ElementTest, MissingImageWarnsForEachKind) {
    // Name and position are left out as well, yet the warning still appears, so the check for the
    // image file does not wait for the other required attributes.
    const Attributes missing{{"image", "gone.png"}};
    const std::string path = dir() + "/gone.png";
    std::string out;
    // `out` is overwritten by each call, so the comparison sees the messages of one element at a
    // time.
    EXPECT_FALSE(construct<Detail>(missing, &out).success);
    EXPECT_EQ(out, "Warning - Detail image not found: " + path + "\n");
    EXPECT_FALSE(construct<Button>(missing, &out).success);
    EXPECT_EQ(out, "Warning - Button image not found: " + path + "\n");
    EXPECT_FALSE(construct<Rangebutton>(missing, &out).success);
    EXPECT_EQ(out, "Warning - Rangebutton image not found: " + path + "\n");
    EXPECT_FALSE(construct<Stick>(missing, &out).success);
    EXPECT_EQ(out, "Warning - Stick image not found: " + path + "\n");
    EXPECT_FALSE(construct<Analog>(missing, &out).success);
    EXPECT_EQ(out, "Warning - Analog image not found: " + path + "\n");
    EXPECT_FALSE(construct<Background>({{"name", "bg"}, {"image", "gone.png"}}, &out).success);
    EXPECT_EQ(out, "Warning - Background image not found: " + path + "\n");
}

TEST_F(ElementTest, ImageThatCannotBeLoadedDropsWithOneWarning) {
    program.writeSkinFile("s/text.png", "not an image");
    program.writeSkinFile("s/empty.png", "");
    std::filesystem::create_directories(dir() + "/folder.png");
    struct Case {
        const char* image;
        std::string path;
    };
    const Case cases[] = {
        {"text.png", dir() + "/text.png"},
        {"empty.png", dir() + "/empty.png"},
        {"folder.png", dir() + "/folder.png"},
        {"", dir() + "/"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.image);
        std::string out;
        EXPECT_FALSE(construct<Button>(button({{"image", c.image}}), &out).success);
        // The reason in brackets is left uncompared; the prefix and path are fixed, and the
        // newline count below makes sure there is a single warning.
        EXPECT_TRUE(out.starts_with("Warning - Unable to load image: " + c.path + " (")) << out;
        EXPECT_EQ(std::count(out.begin(), out.end(), '\n'), 1) << out;
        EXPECT_FALSE(construct<Background>({{"name", "bg"}, {"image", c.image}}, &out).success);
        EXPECT_TRUE(out.starts_with("Warning - Unable to load image: ")) << out;
    }
}

TEST_F(ElementTest, AbsurdSizeIsRefusedNotAllocated) {
    std::string out;
    // The height is not given, so it comes from the image and the message says 99999999x2.
    const Button wide = construct<Button>(button({{"width", "99999999"}}), &out);
    EXPECT_FALSE(wide.success);
    EXPECT_EQ(out,
              "Warning - Unable to scale image: " + dir() + "/a.png (99999999x2 is too large)\n");
    // 10000 by 10000 is 100 million pixels, about 400 MB at four bytes each.
    const Stick big = construct<Stick>({{"image", "a.png"},
                                        {"xname", "x"},
                                        {"yname", "y"},
                                        {"x", "0"},
                                        {"y", "0"},
                                        {"width", "10000"},
                                        {"height", "10000"},
                                        {"xrange", "1"},
                                        {"yrange", "1"}},
                                       &out);
    EXPECT_FALSE(big.success);
    EXPECT_TRUE(out.starts_with("Warning - Unable to scale image: ")) << out;
}

TEST_F(ElementTest, ZeroSizeGivesEmptyImage) {
    // Zero is a valid integer, so the element is kept with a real surface of width 0, and code
    // that draws it needs no special case: the blit below reports success and copies nothing.
    const Button b = construct<Button>(button({{"width", "0"}}));
    ASSERT_TRUE(b.success);
    ASSERT_TRUE(b.img);
    EXPECT_EQ(b.img->w, 0);
    EXPECT_EQ(b.img->h, 2);
    common::SurfacePtr frame(SDL_CreateRGBSurfaceWithFormat(0, 4, 4, 32, SDL_PIXELFORMAT_RGB888));
    EXPECT_EQ(SDL_BlitSurface(b.img.get(), nullptr, frame.get(), nullptr), 0);
}

TEST_F(ElementTest, BackgroundIsUnscaledAndOpaqueOnesCopyPlainly) {
    program.writeSkinPng("s/see-through.png", 3, 3, {0, 0, 255}, 128);
    // The width attribute has no effect on a background, so the image keeps its 4x2 size. With no
    // see-through pixel it is stored in the frame's format with blending off, which makes drawing
    // it a plain copy.
    const Background opaque =
        construct<Background>({{"name", "bg"}, {"image", "a.png"}, {"width", "99"}});
    ASSERT_TRUE(opaque.success);
    EXPECT_EQ(opaque.width, 4);
    EXPECT_EQ(opaque.height, 2);
    EXPECT_EQ(opaque.rel_image, "a.png");
    EXPECT_EQ(opaque.color, (Colour{0, 0, 0}));
    EXPECT_EQ(opaque.img->format->format, common::FRAME_PIXEL_FORMAT);
    SDL_BlendMode mode;
    SDL_GetSurfaceBlendMode(opaque.img.get(), &mode);
    EXPECT_EQ(mode, SDL_BLENDMODE_NONE);

    // A file without an alpha channel has to take the same opaque path. The mask in the pixel
    // check drops the top byte, which holds no colour, and leaves 9, 8, 7 as 0x090807.
    program.writeSkinPng("s/no-alpha.png", 3, 3, {9, 8, 7}, 255, SDL_PIXELFORMAT_RGB888);
    const Background plain = construct<Background>({{"name", "bg"}, {"image", "no-alpha.png"}});
    ASSERT_TRUE(plain.success);
    EXPECT_EQ(plain.img->format->format, common::FRAME_PIXEL_FORMAT);
    EXPECT_EQ(pixelValue(plain.img.get(), 2, 2) & 0xFFFFFFu, 0x090807u);

    // Alpha 128 makes this image translucent, so it must keep its alpha and be blended; a plain
    // copy would lose the transparency.
    const Background clear =
        construct<Background>({{"name", "bg"}, {"image", "see-through.png"}, {"color", "#102030"}});
    ASSERT_TRUE(clear.success);
    EXPECT_EQ(clear.color, (Colour{0x10, 0x20, 0x30}));
    EXPECT_EQ(clear.img->format->format, common::IMAGE_PIXEL_FORMAT);
    SDL_GetSurfaceBlendMode(clear.img.get(), &mode);
    EXPECT_EQ(mode, SDL_BLENDMODE_BLEND);
}

TEST_F(ElementTest, BackgroundPathsUseSlashes) {
    program.writeSkinPng("s/sub/b.png", 2, 2);
    // The backslash is turned into a slash in both stored paths, so the file also opens where a
    // backslash is not a separator. The unknown colour becomes black without a warning.
    const Background b = construct<Background>(
        {{"name", "bg"}, {"image", "sub\\b.png"}, {"color", "no such colour"}});
    ASSERT_TRUE(b.success);
    EXPECT_EQ(b.rel_image, "sub/b.png");
    EXPECT_EQ(b.image, dir() + "/sub/b.png");
    EXPECT_EQ(b.color, (Colour{0, 0, 0}));
}

TEST_F(ElementTest, StickReadsRangesAndReverseFlags) {
    // The flags accept "Yes" in mixed case but not "on", which reads as false and does not drop
    // the stick.
    Attributes attributes{{"image", "a.png"}, {"xname", "stick_x"}, {"yname", "stick_y"},
                          {"x", "5"},         {"y", "6"},           {"xrange", "20"},
                          {"yrange", "30"},   {"xreverse", "Yes"},  {"yreverse", "on"}};
    const Stick s = construct<Stick>(attributes);
    ASSERT_TRUE(s.success);
    EXPECT_EQ(s.xname, "stick_x");
    EXPECT_EQ(s.yname, "stick_y");
    EXPECT_EQ(s.xrange, 20);
    EXPECT_EQ(s.yrange, 30);
    EXPECT_TRUE(s.xreverse);
    EXPECT_FALSE(s.yreverse);
    // Unlike the flags, both ranges are required, so removing one drops the stick.
    attributes.erase("yrange");
    EXPECT_FALSE(construct<Stick>(attributes).success);
}

TEST_F(ElementTest, AnalogNeedsExactDirection) {
    // A reverse value that is not understood is just false, but the direction has no fallback: it
    // must match exactly, in lower case, or the element is dropped.
    Attributes attributes = button({{"direction", "left"}, {"reverse", "on"}});
    const Analog a = construct<Analog>(attributes);
    ASSERT_TRUE(a.success);
    EXPECT_EQ(a.direction, RevealDirection::left);
    EXPECT_FALSE(a.reverse);
    EXPECT_EQ(a.value, 0);
    for (const char* direction : {"Left", "sideways", ""}) {
        attributes["direction"] = direction;
        EXPECT_FALSE(construct<Analog>(attributes).success) << direction;
    }
    attributes.erase("direction");
    EXPECT_FALSE(construct<Analog>(attributes).success);
}

TEST_F(ElementTest, RangebuttonBoundsAreDecimalsOrAbsent) {
    struct Case {
        const char* from;
        std::optional<double> expected;
    };
    // A comma works as the decimal sign, so "0,25" is 0.25. Text that is not a number leaves the
    // bound unset and keeps the element, as if the attribute had not been given.
    const Case cases[] = {{"0,25", 0.25},
                          {"-0.5", -0.5},
                          {"--1", std::nullopt},
                          {"0.5.5", std::nullopt},
                          {"", std::nullopt}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.from);
        const Rangebutton r = construct<Rangebutton>(button({{"from", c.from}}));
        ASSERT_TRUE(r.success);
        EXPECT_EQ(r.from, c.expected);
        EXPECT_FALSE(r.to);
    }
}

TEST_F(ElementTest, EnabledByTargetsElseByIgnores) {
    struct Case {
        Attributes lists;
        const char* background;
        bool enabled;
    };
    // When a target list exists it decides alone, so "A" is enabled in the second row although it
    // is also ignored. Lists are split at ";" without trimming, so "A; B" holds "A" and " B" with
    // its leading space, and the background "B" does not match.
    const Case cases[] = {
        {{}, "any", true},
        {{{"target", "A;B"}, {"ignore", "A"}}, "A", true},
        {{{"target", "A;B"}, {"ignore", "A"}}, "B", true},
        {{{"target", "A;B"}}, "C", false},
        {{{"target", "A; B"}}, "B", false},
        {{{"target", "A; B"}}, " B", true},
        {{{"ignore", "X;Y"}}, "X", false},
        {{{"ignore", "X;Y"}}, "Z", true},
        {{{"target", ""}}, "A", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.background);
        const Detail d = construct<Detail>(button(c.lists));
        ASSERT_TRUE(d.success);
        EXPECT_EQ(d.enabled(c.background), c.enabled);
    }
}

// Counters load no image, so this fixture has no program directory and passes a directory path
// that does not exist for use.
class CounterTest : public ::testing::Test {
protected:
    static Counter construct(Attributes extra, std::string* output = nullptr) {
        Attributes attributes{{"name", "a"}, {"x", "3"}, {"y", "4"}};
        for (auto& [key, value] : extra) attributes[key] = value;
        return constructFrom(attributes, output);
    }

    static Counter constructFrom(const Attributes& attributes, std::string* output = nullptr) {
        skin_tests::RecordingSink recording;
        const DiagnosticSink sink = recording.sink();
        // The cache ends with this call, while tests go on using render_font of the returned
        // counter, so the font must outlive the cache that opened it.
        FontCache fonts;
        Counter counter(attributes, "/unused", fonts,
                        ElementReport(sink, "skin.xml", 1, "counter"));
        const std::string printed = recording.printed();
        if (output) {
            *output = printed;
        } else {
            EXPECT_EQ(printed, "");
        }
        return counter;
    }
};

TEST_F(CounterTest, DefaultsToArialTwelveInBlackAntialiased) {
    const Counter c = construct({});
    ASSERT_TRUE(c.success);
    EXPECT_EQ(c.x, 3);
    EXPECT_EQ(c.y, 4);
    EXPECT_EQ(c.size, 12);
    EXPECT_EQ(c.font, "Arial");
    // The family check that follows needs Liberation Sans installed and aliased to Arial on the
    // machine running the tests.
    ASSERT_TRUE(c.render_font);
    // Arial resolves through the font aliases to its metric-compatible twin.
    EXPECT_STREQ(TTF_FontFaceFamilyName(c.render_font.get()), "Liberation Sans");
    EXPECT_EQ(c.color, (Colour{0, 0, 0}));
    EXPECT_TRUE(c.antialias);
    EXPECT_EQ(c.value, 0);
    EXPECT_FALSE(c.surface);
    EXPECT_FALSE(c.threshold);
}

TEST_F(CounterTest, RequiresNameAndIntegerPosition) {
    for (const char* key : {"name", "x", "y"}) {
        // Built by hand, because construct() would put the erased default back.
        Attributes attributes{{"name", "a"}, {"x", "3"}, {"y", "4"}};
        attributes.erase(key);
        EXPECT_FALSE(constructFrom(attributes).success) << key;
    }
    EXPECT_FALSE(construct({{"x", "-3"}}).success);
}

TEST_F(CounterTest, SizeFontAndColourFallBacks) {
    EXPECT_EQ(construct({{"size", "big"}}).size, 12);
    EXPECT_EQ(construct({{"size", "30"}}).size, 30);
    // "colour" wins over "color" whenever it is present. Even when it cannot be read, the result
    // is black and not the blue given by the other spelling.
    EXPECT_EQ(construct({{"colour", "red"}, {"color", "blue"}}).color, (Colour{255, 0, 0}));
    EXPECT_EQ(construct({{"color", "blue"}}).color, (Colour{0, 0, 255}));
    EXPECT_EQ(construct({{"colour", "???"}, {"color", "blue"}}).color, (Colour{0, 0, 0}));
    // Here the default is true, so "on" leaves antialiasing enabled, although the same word leaves
    // a stick's reverse flag false.
    EXPECT_FALSE(construct({{"antialias", "no"}}).antialias);
    EXPECT_TRUE(construct({{"antialias", "on"}}).antialias);
    // A family that no font has still gets the closest installed font.
    EXPECT_TRUE(construct({{"font", "No Such Family 1234"}}).render_font);
}

TEST_F(CounterTest, UnusableSizeLeavesCounterWithoutText) {
    // Both sizes parse as integers, but no font can be opened for them. The counter still counts
    // its press, so code that draws counters must allow for an empty surface.
    for (const char* size : {"0", "99999999"}) {
        Counter c = construct({{"size", size}});
        ASSERT_TRUE(c.success) << size;
        EXPECT_FALSE(c.render_font) << size;
        c.setPressed();
        EXPECT_EQ(c.value, 1);
        EXPECT_FALSE(c.surface);
    }
}

TEST_F(CounterTest, ThresholdWorkedValues) {
    // The same text is read for two counters because the scale depends on the counter's name: 128
    // for a stick axis and 255 for a trigger.
    struct Case {
        const char* text;
        std::optional<double> stick;    // counter "lstick_x+", scale 128
        std::optional<double> trigger;  // counter "l", scale 255
    };
    // A percentage is taken of the scale and cut towards zero: 50% of 255 is 127.5 and gives 127,
    // and -10% of 128 is -12.8 and gives -12. A decimal also multiplies the scale but keeps its
    // fraction, so "0.5" gives 127.5. A plain integer is an absolute value, so "1" means 1, while
    // the sign in "+1" makes it a factor and gives the full 128 or 255.
    const Case cases[] = {
        {"50%", 64, 127},   {"0.5", 64.0, 127.5}, {"0,5", 64.0, 127.5},
        {"100", 100, 100},  {"1", 1, 1},          {"+1", 128.0, 255.0},
        {"-10%", -12, -25}, {"50 %", 64, 127},    {" 1 0 ", 10, 10},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(construct({{"name", "lstick_x+"}, {"threshold", c.text}}).threshold, c.stick);
        EXPECT_EQ(construct({{"name", "l"}, {"threshold", c.text}}).threshold, c.trigger);
    }
}

TEST_F(CounterTest, UnreadableThresholdWarnsAndCounterStays) {
    // The percent sign has to be the last character, so "50% " is refused although "50 %" is
    // accepted. The warning repeats the text untouched, including its trailing space.
    for (const char* text : {"abc", "50% ", "%", "x%", "1e2%", ""}) {
        SCOPED_TRACE(text);
        std::string out;
        const Counter c = construct({{"threshold", text}}, &out);
        EXPECT_TRUE(c.success);
        EXPECT_FALSE(c.threshold);
        EXPECT_EQ(out, std::string("Warning - unknown value for threshold: ") + text + "\n");
    }
}

TEST_F(CounterTest, SurfaceShowsPrefixValueSuffixInColour) {
    Counter c =
        construct({{"prefix", "A: "}, {"suffix", "x"}, {"colour", "#ff0000"}, {"size", "20"}});
    // Called directly, since no press has drawn the text yet. Prefix "A: ", value 0 and suffix "x"
    // make the "A: 0x" measured below.
    c.updateSurface();
    ASSERT_TRUE(c.surface);
    EXPECT_EQ(c.surface->format->format, common::IMAGE_PIXEL_FORMAT);
    int width = 0, height = 0;
    TTF_SizeUTF8(c.render_font.get(), "A: 0x", &width, &height);
    EXPECT_EQ(c.surface->w, width);
    // Some pixel carries the full text colour; the rest is transparent.
    bool red = false, transparent = false;
    for (int y = 0; y < c.surface->h; ++y) {
        for (int x = 0; x < c.surface->w; ++x) {
            const Uint32 p = pixelValue(c.surface.get(), x, y);
            // Antialiased edges have partial alpha, so this matches just those pixels that a glyph
            // covers completely.
            red = red || p == 0xFFFF0000u;
            transparent = transparent || (p >> 24) == 0;
        }
    }
    EXPECT_TRUE(red);
    EXPECT_TRUE(transparent);
}

TEST_F(CounterTest, SolidRenderingKeepsTransparency) {
    Counter c = construct({{"antialias", "false"}, {"size", "20"}});
    c.updateSurface();
    ASSERT_TRUE(c.surface);
    EXPECT_EQ(c.surface->format->format, common::IMAGE_PIXEL_FORMAT);
    // SDL_ttf's solid mode gives an 8-bit image with a colour key, so the conversion must turn the
    // key into zero alpha. The top-left corner lies outside the round "0" and shows whether it
    // did.
    EXPECT_EQ(pixelValue(c.surface.get(), 0, 0) >> 24, 0u);
}

TEST(FontCache, RemembersFamilyMatch) {
    FontCache fonts;
    // The result is held by reference so that the next check can compare addresses: a second
    // lookup has to return the stored string itself and must leave earlier references valid.
    const std::string& first = fonts.fileFor("Arial");
    EXPECT_NE(first.find("LiberationSans"), std::string::npos) << first;
    EXPECT_EQ(&fonts.fileFor("Arial"), &first);
    // Sizes run from 1 to MAX_FONT_SIZE inclusive. Zero and one past the maximum return an empty
    // font pointer instead of throwing.
    EXPECT_FALSE(fonts.open("Arial", 0));
    EXPECT_FALSE(fonts.open("Arial", MAX_FONT_SIZE + 1));
    EXPECT_TRUE(fonts.open("Arial", MAX_FONT_SIZE));
}

}  // namespace
}  // namespace ostrel::skin
