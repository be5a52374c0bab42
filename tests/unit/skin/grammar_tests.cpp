/*
 * Checks the text parsers behind skin attributes with tables of input and expected result. The
 * number parsers come in pairs, a validator (isint, isfloat) and a converter (toint, tofloat), and
 * the tables ask for a conversion only where the text is meant to be valid. Splitting, path
 * joining, colour and bit parsing are called directly. The tests share no state, so a row can be
 * added to one without touching the others.
 */
#include <gtest/gtest.h>

#include <climits>
#include <cmath>

#include "skin/grammar.h"
#include "skin/skin.h"

namespace ostrel::skin {
namespace {

struct IntCase {
    const char* text;
    bool valid;
    int value;
};

TEST(Grammar, IntegerIsUnsignedDigitsWithSpacesRemoved) {
    const IntCase cases[] = {
        {"12", true, 12},
        {" 1 2 ", true, 12},
        {"007", true, 7},
        {"0", true, 0},
        {"-5", false, 0},
        {"+5", false, 0},
        {"", false, 0},
        {"   ", false, 0},
        {"1\t2", false, 0},  // only the space character is removed
        {"1.0", false, 0},
        {"12a", false, 0},
        {"2147483647", true, INT_MAX},
    };
    for (const IntCase& c : cases) {
        SCOPED_TRACE(std::string("text \"") + c.text + "\"");
        EXPECT_EQ(isint(c.text), c.valid);
        // The converter's result for refused text is left open here, so the 0 in those rows is a
        // filler and not an expectation.
        if (c.valid) {
            EXPECT_EQ(toint(c.text), c.value);
        }
    }
}

TEST(Grammar, HugeIntegerSaturatesInsteadOfOverflowing) {
    EXPECT_TRUE(isint("99999999999999999999999999"));
    // Text this long still counts as valid; only the value is capped. 2147483648 is INT_MAX + 1,
    // the first value that needs the cap.
    EXPECT_EQ(toint("99999999999999999999999999"), INT_MAX);
    EXPECT_EQ(toint("2147483648"), INT_MAX);
}

struct FloatCase {
    const char* text;
    bool valid;
    double value;
};

TEST(Grammar, DecimalAllowsOneSignAndPointOrComma) {
    const FloatCase cases[] = {
        {"0.5", true, 0.5},     {"0,5", true, 0.5},        {"0,25", true, 0.25}, {"+1", true, 1.0},
        {"-1.25", true, -1.25}, {" - 1 , 5 ", true, -1.5}, {"12", true, 12.0},   {"-0", true, 0.0},
        {".5", false, 0},       {"5.", false, 0},          {"--1", false, 0},    {"+-1", false, 0},
        {"0.5.5", false, 0},    {"1e3", false, 0},         {"", false, 0},       {"+", false, 0},
        {"1,5.0", false, 0},    {"0x10", false, 0},
    };
    for (const FloatCase& c : cases) {
        SCOPED_TRACE(std::string("text \"") + c.text + "\"");
        EXPECT_EQ(isfloat(c.text), c.valid);
        if (c.valid) {
            EXPECT_DOUBLE_EQ(tofloat(c.text), c.value);
        }
    }
}

TEST(Grammar, DecimalBeyondDoubleRangeStaysOrdered) {
    // Four hundred nines lie far above the largest double, about 1.8e308, so the conversion has to
    // give infinity with the sign kept.
    const std::string huge(400, '9');
    EXPECT_TRUE(isfloat(huge));
    EXPECT_TRUE(std::isinf(tofloat(huge)) && tofloat(huge) > 0);
    EXPECT_TRUE(std::isinf(tofloat("-" + huge)) && tofloat("-" + huge) < 0);
    // A single digit after 400 zeros is about 1e-401, below the smallest double, and rounds to
    // zero.
    EXPECT_EQ(tofloat("0." + std::string(400, '0') + "1"), 0.0);
}

// Both parsers ignore case, but of the words listed isTrueValue takes only true, 1 and yes, while
// tobool also takes on, y, t, en, enable and enabled. Swapping one for the other would change what
// existing skins mean.
TEST(Grammar, TwoTrueWordListsDiffer) {
    struct Case {
        const char* text;
        bool antialias;
        bool reverse;
    };
    const Case cases[] = {
        {"true", true, true},     {"TRUE", true, true},    {"1", true, true},
        {"Yes", true, true},      {"on", true, false},     {"y", true, false},
        {"t", true, false},       {"en", true, false},     {"enable", true, false},
        {"Enabled", true, false}, {"false", false, false}, {"", false, false},
        {" yes", false, false},   {"2", false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string("text \"") + c.text + "\"");
        EXPECT_EQ(tobool(c.text), c.antialias);
        EXPECT_EQ(isTrueValue(c.text), c.reverse);
    }
}

TEST(Grammar, NameListSplitsAtEverySemicolonWithoutTrimming) {
    EXPECT_EQ(splitNameList("A;B"), (NameList{"A", "B"}));
    EXPECT_EQ(splitNameList("A; B"), (NameList{"A", " B"}));
    // Empty names are kept, so three semicolons give four entries, the last one empty.
    EXPECT_EQ(splitNameList("A;;B;"), (NameList{"A", "", "B", ""}));
    EXPECT_EQ(splitNameList(""), (NameList{""}));
    EXPECT_EQ(splitNameList("Only"), (NameList{"Only"}));
}

TEST(Grammar, ImagePathJoinsToSkinDirectory) {
    EXPECT_EQ(imagePath("a.png", "/skins/x"), "/skins/x/a.png");
    EXPECT_EQ(imagePath("img\\a.png", "/skins/x"), "/skins/x/img/a.png");
    EXPECT_EQ(imagePath("/abs/a.png", "/skins/x"), "/abs/a.png");
    EXPECT_EQ(imagePath("\\abs\\a.png", "/skins/x"), "/abs/a.png");
    // An empty attribute names the skin directory itself.
    EXPECT_EQ(imagePath("", "/skins/x"), "/skins/x/");
}

TEST(Grammar, ColourFromHexOrName) {
    EXPECT_EQ(parseColour("#000000"), (Colour{0, 0, 0}));
    EXPECT_EQ(parseColour("#ff8000"), (Colour{255, 128, 0}));
    EXPECT_EQ(parseColour("red"), (Colour{255, 0, 0}));
    EXPECT_EQ(parseColour("DarkSlateGray"), (Colour{47, 79, 79}));
    EXPECT_FALSE(parseColour("nonsense"));
    EXPECT_FALSE(parseColour(""));
    EXPECT_FALSE(parseColour("#12345"));
}

TEST(Grammar, GetintReadsFirstCharacterAsMostSignificantBit) {
    struct Case {
        // A std::string that knows its length, because some rows hold zero characters, which would
        // end a C string early.
        std::string bits;
        unsigned int value;
    };
    // The last row reads as 00010101, which is 16 + 4 + 1 = 21.
    const Case cases[] = {
        {"", 0},
        {"1", 1},
        {"10000000", 128},
        {"11111111", 255},
        {"01111111", 127},
        {std::string(8, '\0'), 0},
        {"1" + std::string(7, '\0'), 128},
        {"0a 1b1c1", 21},  // anything but "1" is a clear bit
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("bits of length " + std::to_string(c.bits.size()));
        EXPECT_EQ(getint(c.bits), c.value);
    }
}

}  // namespace
}  // namespace ostrel::skin
