/*
 * Writes skin documents and tiny images into a program directory, runs the loader over them
 * through loadRecorded, and checks the loaded skin, the printed text and the diagnostics. Tests
 * about elements go through the fixture's load(), which supplies the root; tests about the root,
 * the encoding or malformed XML write the whole of s/skin.xml themselves. Table-driven tests
 * overwrite that one file for every case, so a case must be written and loaded before the next.
 * The tests at the end call relativeSkinDir directly and need no files.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "skin/skin.h"
#include "skin_test_support.h"

namespace ostrel::skin {
namespace {

using ostrel::testing::ProgramDir;
using skin_tests::Loaded;
using skin_tests::loadRecorded;

// GoogleTest builds a new fixture for every test, so both images are in place before a test body
// starts. An image warning for a skin in "s" therefore comes from the name the test uses, such as
// gone1.png, and not from missing set-up.
class SkinLoadingTest : public ::testing::Test {
protected:
    SkinLoadingTest() {
        program.writeSkinPng("s/bg.png", 16, 8);
        program.writeSkinPng("s/a.png", 2, 2);
    }

    Loaded load(const std::string& children, const std::string& type = "nes") {
        return loadRecorded(program.writeSkinXml("s", children, type), program.pathText());
    }

    ProgramDir program;
};

// Kinds are interleaved, and the buttons come as "b" then "a", so a loader that sorted by name
// would fail here. The <unknown> element must pass without a word in the output.
TEST_F(SkinLoadingTest, LoadsEveryKindInDocumentOrder) {
    const Loaded loaded = load(R"(
        <counter name="a" x="0" y="0"/>
        <background name="Main" image="bg.png" color="white"/>
        <button image="a.png" name="b" x="1" y="1"/>
        <detail image="a.png" name="d" x="0" y="0"/>
        <button image="a.png" name="a" x="2" y="2"/>
        <rangebutton image="a.png" name="trig_l" x="0" y="0" from="0.5"/>
        <stick image="a.png" xname="lstick_x" yname="lstick_y" x="0" y="0" xrange="4" yrange="4"/>
        <analog image="a.png" name="trig_r" x="0" y="0" direction="up"/>
        <background name="Alt" image="bg.png"/>
        <unknown image="a.png"/>
        <detail image="a.png" name="nested" x="0" y="0"><button image="a.png" name="x" x="0" y="0"/></detail>
    )",
                               "gamecube");
    EXPECT_EQ(loaded.output, "");
    const Skin& skin = *loaded.skin;
    ASSERT_TRUE(skin.success);
    EXPECT_EQ(skin.name, "Test");
    EXPECT_EQ(skin.console, common::Console::gamecube);
    // The root has no author attribute; that leaves an empty string and does not refuse the skin.
    EXPECT_EQ(skin.author, "");
    EXPECT_EQ(skin.dir, program.skinPath("s"));
    EXPECT_EQ(skin.rel_dir, "s");
    ASSERT_EQ(skin.backgrounds.size(), 2u);
    EXPECT_EQ(skin.backgrounds[0].name, "Main");
    // The colour name "white" has to arrive as its three components.
    EXPECT_EQ(skin.backgrounds[0].color, (Colour{255, 255, 255}));
    EXPECT_EQ(skin.backgrounds[1].name, "Alt");
    // Three <button> elements are in the document, but the one inside the "nested" detail does not
    // count: elements are taken from directly below the root. The detail around it still loads,
    // which makes two details.
    ASSERT_EQ(skin.buttons.size(), 2u);
    EXPECT_EQ(skin.buttons[0].name, "b");
    EXPECT_EQ(skin.buttons[1].name, "a");
    EXPECT_EQ(skin.details.size(), 2u);
    EXPECT_EQ(skin.rangebuttons.size(), 1u);
    EXPECT_EQ(skin.sticks.size(), 1u);
    EXPECT_EQ(skin.analogs.size(), 1u);
    EXPECT_EQ(skin.counters.size(), 1u);
    EXPECT_TRUE(skin.hasCounters());
}

// The elements stand in nearly the reverse of the order in which they are reported, so the
// expected text proves that the loader goes through one kind after another. One bad element must
// not stop the others: button "b" and background "kept" still load.
TEST_F(SkinLoadingTest, WarningsComeKindByKindAndOtherElementsLoad) {
    const std::string dir = program.skinPath("s");
    const Loaded loaded = load(R"(
        <analog image="gone1.png" name="trig_l" x="0" y="0" direction="up"/>
        <stick image="gone2.png"/>
        <rangebutton image="gone3.png"/>
        <button image="gone4.png" name="a" x="0" y="0"/>
        <button image="a.png" name="b" x="0" y="0"/>
        <detail image="gone5.png"/>
        <counter name="a" x="0" y="0" threshold="lots"/>
        <background name="lost" image="gone6.png"/>
        <background image="bg.png"/>
        <background name="kept" image="bg.png"/>
    )");
    // The detail, rangebutton and stick have no name either, yet the missing image is what gets
    // printed. The two unusable backgrounds, one with a missing image and one without a name,
    // print nothing.
    EXPECT_EQ(loaded.output, "Warning - Detail image not found: " + dir + "/gone5.png\n" +
                                 "Warning - Button image not found: " + dir + "/gone4.png\n" +
                                 "Warning - Rangebutton image not found: " + dir + "/gone3.png\n" +
                                 "Warning - Stick image not found: " + dir + "/gone2.png\n" +
                                 "Warning - Analog image not found: " + dir + "/gone1.png\n" +
                                 "Warning - unknown value for threshold: lots\n");
    const Skin& skin = *loaded.skin;
    ASSERT_TRUE(skin.success);
    ASSERT_EQ(skin.buttons.size(), 1u);
    EXPECT_EQ(skin.buttons[0].name, "b");
    ASSERT_EQ(skin.backgrounds.size(), 1u);
    EXPECT_EQ(skin.backgrounds[0].name, "kept");
    // A bad threshold costs the counter that one value, not its place in the skin.
    EXPECT_EQ(skin.counters.size(), 1u);
}

// Every element left out is reported with its line and why, and every
// warning with its line; only the warnings are printed.
TEST_F(SkinLoadingTest, DiagnosticsNameLineElementAndReason) {
    using Kind = Diagnostic::Kind;
    const Loaded loaded = load(
        "<button image=\"a.png\" x=\"1\" y=\"1\"/>\n"
        "<stick image=\"a.png\" xname=\"stick_x\" yname=\"stick_y\" x=\"1\" y=\"1\" "
        "xrange=\"-3\" yrange=\"1\"/>\n"
        "<analog image=\"a.png\" name=\"trig_l\" x=\"0\" y=\"0\" direction=\"sideways\"/>\n"
        "<counter x=\"0\" y=\"0\"/>\n"
        "<background name=\"bg\"/>\n"
        "<detail image=\"gone.png\" name=\"d\" x=\"0\" y=\"0\"/>\n"
        "<rangebutton image=\"a.png\" name=\"trig_r\" x=\"0\" y=\"0\" to=\"lots\"/>",
        "gamecube");
    struct Expected {
        Kind kind;
        int line;
        std::string element;
        std::string message;
    };
    const std::string gone = program.skinPath("s/gone.png");
    // Seven elements give eight entries, because the detail yields both the warning and the reason
    // it was left out. The order is by kind: background, detail, button, rangebutton, stick,
    // analog, counter. An element is called by its name, a stick by both axis names, a nameless
    // button by its image, and a counter with neither by its tag alone.
    const Expected expected[] = {
        {Kind::left_out, 6, "background \"bg\"", "no image attribute"},
        {Kind::warning, 7, "detail \"d\"", "Warning - Detail image not found: " + gone},
        {Kind::left_out, 7, "detail \"d\"", "its image is missing or cannot be loaded"},
        {Kind::left_out, 2, "button with image \"a.png\"", "no name attribute"},
        {Kind::ignored, 8, "rangebutton \"trig_r\"",
         "to=\"lots\" is no decimal number (digits on both sides of the point, e.g. 0.5), so it "
         "is ignored"},
        {Kind::left_out, 3, "stick \"stick_x/stick_y\"",
         "xrange=\"-3\" is no whole number (digits only, no sign)"},
        {Kind::left_out, 4, "analog \"trig_l\"",
         "direction=\"sideways\" is none of left, right, up, down"},
        {Kind::left_out, 5, "counter", "no name attribute"},
    };
    // The loop indexes both lists together, so unequal lengths have to end the test here.
    ASSERT_EQ(loaded.diagnostics.size(), std::size(expected));
    for (std::size_t i = 0; i < std::size(expected); ++i) {
        const Diagnostic& got = loaded.diagnostics[i];
        SCOPED_TRACE(got.message);
        EXPECT_EQ(got.kind, expected[i].kind);
        EXPECT_EQ(got.file, program.skinPath("s/skin.xml"));
        EXPECT_EQ(got.line, expected[i].line);
        EXPECT_EQ(got.element, expected[i].element);
        EXPECT_EQ(got.message, expected[i].message);
    }
    // Of the eight diagnostics, the one of kind warning is printed; those of kind left_out and
    // ignored reach the sink but not the output.
    EXPECT_EQ(loaded.output, "Warning - Detail image not found: " + gone + "\n");
}

// Each document breaks one rule for the root and must give exactly one diagnostic, so the loader
// stops at the first root problem. Type names are compared with case: "NES" is refused although
// "nes" is valid.
TEST_F(SkinLoadingTest, RootProblemsAreReportedForTheWholeDocument) {
    const std::pair<const char*, const char*> cases[] = {
        {R"(<skins name="T" type="nes"/>)", "the root element is <skins>, not <skin>; not a skin"},
        {R"(<skin type="nes"/>)", "the skin has no name; not a skin"},
        {R"(<skin name="T"/>)", "the skin has no type; not a skin"},
        {R"(<skin name="T" type="NES"/>)",
         "type \"NES\" is none of nes, snes, n64, gamecube (lower case); not a skin"},
    };
    for (const auto& [document, message] : cases) {
        SCOPED_TRACE(document);
        const Loaded loaded =
            loadRecorded(program.writeSkinFile("s/skin.xml", document), program.pathText());
        ASSERT_EQ(loaded.diagnostics.size(), 1u);
        EXPECT_EQ(loaded.diagnostics[0].kind, Diagnostic::Kind::left_out);
        EXPECT_EQ(loaded.diagnostics[0].line, 0);
        EXPECT_EQ(loaded.diagnostics[0].message, message);
    }
}

// Silent means that nothing is printed: root problems are reported as left_out, which the printer
// passes over. Element names are compared with case as well, so <Skin> is refused like <skins>.
TEST_F(SkinLoadingTest, InvalidRootRefusesSkinSilently) {
    const char* documents[] = {
        R"(<skins name="Test" type="nes"/>)",
        R"(<Skin name="Test" type="nes"/>)",
        R"(<skin type="nes"/>)",
        R"(<skin name="Test"/>)",
        R"(<skin name="Test" type="NES"/>)",
        R"(<skin name="Test" type="wii"/>)",
    };
    for (const char* document : documents) {
        SCOPED_TRACE(document);
        const Loaded loaded =
            loadRecorded(program.writeSkinFile("s/skin.xml", document), program.pathText());
        EXPECT_FALSE(loaded.skin->success);
        EXPECT_EQ(loaded.output, "");
    }
}

// A name and a valid type are all a root needs. The extra dir attribute must not get in the way.
TEST_F(SkinLoadingTest, RootWithoutChildrenIsValid) {
    const Loaded loaded =
        loadRecorded(program.writeSkinFile("s/skin.xml",
                                           R"(<skin name="Bare" type="n64" author="Me" dir="x"/>)"),
                     program.pathText());
    ASSERT_TRUE(loaded.skin->success);
    EXPECT_EQ(loaded.skin->author, "Me");
    EXPECT_TRUE(loaded.skin->backgrounds.empty());
    EXPECT_FALSE(loaded.skin->hasCounters());
}

// The warning names the path as given; the next line says where the XML
// rules are broken, so that the author can find it.
TEST_F(SkinLoadingTest, UnparsableDocumentWarnsWithPathAsGivenAndTheReason) {
    struct Case {
        std::string document;
        const char* where;
    };
    const std::string root = "<skin name=\"Test\" type=\"nes\">\n";
    // A full column is given where the position is clear. The unclosed root is 29 characters long,
    // so its end is noticed at column 30; in the next case <button> ends at column 37 and the
    // wrong </detail> fills 38 to 46, which gives 47. The unquoted value starts at column 12.
    // Cases that end in "column " leave the number open.
    const Case cases[] = {
        {"", "line 1, column 1"},
        {"<skin name=\"Test\" type=\"nes\">", "line 1, column 30"},
        {"<skin name=\"Test\" type=\"nes\"><button></detail></skin>", "line 1, column 47"},
        {"<skin name=Test type=\"nes\"/>", "line 1, column 12"},
        {"<skin name=\"Test\" name=\"Twice\" type=\"nes\"/>", "line 1, column "},
        {"<skin name=\"Test\" type=\"nes\"/><skin name=\"Again\" type=\"nes\"/>",
         "line 1, column "},
        {"<!-- only a comment -->", "line 1, column 24"},
        {root + "<background name=\"Dark & Light\" image=\"bg.png\"/>\n</skin>", "line 2, column "},
        {root + "<background name=\"&nothing;\" image=\"bg.png\"/>\n</skin>", "line 2, column "},
        {root + "<background name=\"a<b\" image=\"bg.png\"/>\n</skin>", "line 2, column "},
        {root + "<background name=\"a\x01\" image=\"bg.png\"/>\n</skin>", "line 2, column "},
        {root + "<background name=\"\xff\" image=\"bg.png\"/>\n</skin>", "line 2, column "},
        {root + "</skin>\ntrailing", "line 3, column "},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.document);
        const std::string path = program.writeSkinFile("s/skin.xml", c.document);
        const Loaded loaded = loadRecorded(path, program.pathText());
        EXPECT_FALSE(loaded.skin->success);
        const std::string first = "Warning - Unable to parse XML: " + path + "\n";
        const std::string second = std::string("not well-formed XML at ") + c.where;
        // The output goes on after the position, so just its beginning is compared. If it is
        // shorter than expected, substr returns what there is and the comparison fails with both
        // texts shown.
        EXPECT_EQ(loaded.output.substr(0, first.size() + second.size()), first + second);
        // Two line breaks mean the warning and its reason, with nothing printed after them.
        EXPECT_EQ(std::count(loaded.output.begin(), loaded.output.end(), '\n'), 2);
    }
}

// Names and file names come out right whatever encoding the declaration
// names; "\xe9" is é in both single-byte encodings, "\x80" the euro sign in
// windows-1252 only.
TEST_F(SkinLoadingTest, DeclaredEncodingsAreHonoured) {
    // The file on disk has a UTF-8 name while the documents spell it with the single byte E9, so
    // the button loads only if the loader converts the text before it looks for the image.
    program.writeSkinPng("s/caf\xc3\xa9.png", 2, 2);
    const auto document = [](const std::string& encoding, const std::string& name) {
        return "<?xml version=\"1.0\" encoding=\"" + encoding + "\"?>\n<skin name=\"" + name +
               "\" type=\"nes\">\n<background name=\"" + name +
               "\" image=\"bg.png\"/>\n<button image=\"caf\xe9.png\" name=\"a\" x=\"0\" "
               "y=\"0\"/>\n</skin>\n";
    };
    // Widens each byte to two and puts the byte order mark in front: "<" (3C) becomes 3C 00 in
    // little-endian and 00 3C in big-endian. This is right for E9, which is also U+00E9, but not
    // for the windows-1252 euro byte 80, so the UTF-16 names go without it.
    const auto utf16 = [](const std::string& ascii, bool big_endian) {
        std::string out = big_endian ? "\xfe\xff" : "\xff\xfe";
        // Every character here is below U+0100: its high byte is zero.
        for (char c : ascii) out += big_endian ? std::string{'\0', c} : std::string{c, '\0'};
        return out;
    };
    struct Case {
        const char* what;
        std::string bytes;
        std::string expected_name;
    };
    const Case cases[] = {
        {"windows-1252", document("windows-1252", "Caf\xe9 \x80"), "Caf\xc3\xa9 \xe2\x82\xac"},
        {"ISO-8859-1", document("ISO-8859-1", "Caf\xe9"), "Caf\xc3\xa9"},
        {"UTF-16LE with its mark", utf16(document("UTF-16", "Caf\xe9"), false), "Caf\xc3\xa9"},
        {"UTF-16BE with its mark", utf16(document("UTF-16", "Caf\xe9"), true), "Caf\xc3\xa9"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const std::string path = program.writeSkinFile("s/skin.xml", c.bytes);
        const Loaded loaded = loadRecorded(path, program.pathText());
        EXPECT_EQ(loaded.output, "");
        ASSERT_TRUE(loaded.skin->success);
        EXPECT_EQ(loaded.skin->name, c.expected_name);
        ASSERT_EQ(loaded.skin->backgrounds.size(), 1u);
        EXPECT_EQ(loaded.skin->backgrounds[0].name, c.expected_name);
        ASSERT_EQ(loaded.skin->buttons.size(), 1u);
        EXPECT_EQ(loaded.skin->buttons[0].image, program.skinPath("s/caf\xc3\xa9.png"));
    }
}

// Entities declared inside the document are ordinary XML and must work in attributes. The &amp;
// within the value of n is resolved too, which gives "Named & kept".
TEST_F(SkinLoadingTest, InternalEntitiesAreExpanded) {
    const std::string path = program.writeSkinFile(
        "s/skin.xml",
        "<!DOCTYPE skin [<!ENTITY n \"Named &amp; kept\"><!ENTITY bg \"bg.png\">]>\n"
        "<skin name=\"&n;\" type=\"nes\"><background name=\"&n;\" image=\"&bg;\"/></skin>");
    const Loaded loaded = loadRecorded(path, program.pathText());
    EXPECT_EQ(loaded.output, "");
    ASSERT_TRUE(loaded.skin->success);
    EXPECT_EQ(loaded.skin->name, "Named & kept");
    // The background is present only if &bg; turned into bg.png, the image that exists.
    ASSERT_EQ(loaded.skin->backgrounds.size(), 1u);
}

// A skin is one file: an entity or a DTD that would read another file (or
// fetch one) is never loaded, and one that blows up is stopped.
TEST_F(SkinLoadingTest, ExternalEntitiesAreRefusedAndBlowUpIsStopped) {
    // Both files really exist, so a refusal cannot be put down to a missing target, and SECRET in
    // the output would show that one had been read.
    const std::string secret = program.write("secret.txt", "SECRET");
    program.writeSkinFile("s/other.dtd", "<!ENTITY n \"SECRET\">");
    std::string laughs = "<!DOCTYPE skin [<!ENTITY l0 \"lol\">";
    // Every level names the one below ten times, so l1 stands for 10 copies of "lol" and l12 for
    // 10^12, about 3 * 10^12 characters, from a document of a few hundred bytes. Full expansion
    // would run out of memory or time long before the checks.
    for (int i = 1; i <= 12; ++i) {
        const std::string previous = "&l" + std::to_string(i - 1) + ";";
        std::string ten;
        for (int j = 0; j < 10; ++j) ten += previous;
        laughs += "<!ENTITY l" + std::to_string(i) + " \"" + ten + "\">";
    }
    laughs += "]><skin name=\"&l12;\" type=\"nes\"/>";
    struct Case {
        const char* what;
        std::string document;
    };
    const Case cases[] = {
        {"external entity", "<!DOCTYPE skin [<!ENTITY n SYSTEM \"file://" + secret +
                                "\">]>"
                                "<skin name=\"&n;\" type=\"nes\"/>"},
        {"external parameter entity", "<!DOCTYPE skin [<!ENTITY % p SYSTEM \"file://" + secret +
                                          "\"> %p;]><skin name=\"x\" type=\"nes\"/>"},
        {"external DTD", "<!DOCTYPE skin SYSTEM \"other.dtd\"><skin name=\"&n;\" type=\"nes\"/>"},
        {"entity blow-up", laughs},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const std::string path = program.writeSkinFile("s/skin.xml", c.document);
        const Loaded loaded = loadRecorded(path, program.pathText());
        EXPECT_FALSE(loaded.skin->success);
        EXPECT_EQ(loaded.output.find("SECRET"), std::string::npos);
        // Searching backwards from position 0 can match only at the very start, so this tests for
        // a prefix; what follows the warning is left open, as the reason differs by case.
        EXPECT_EQ(loaded.output.rfind("Warning - Unable to parse XML: " + path + "\n", 0), 0u)
            << loaded.output;
    }
}

// Line numbers name the line where an element's start tag opens, even when
// its attributes run over several lines.
TEST_F(SkinLoadingTest, ElementLinesAreWhereTheirTagsOpen) {
    const Loaded loaded = load(
        "<background name=\"Main\"\n  image=\"bg.png\"/>\n"
        "<button\n  image=\"a.png\"\n  name=\"a\" x=\"0\" y=\"0\"/>\n");
    ASSERT_TRUE(loaded.skin->success);
    ASSERT_EQ(loaded.skin->buttons.size(), 1u);
    EXPECT_EQ(loaded.skin->backgrounds[0].line, 2);
    EXPECT_EQ(loaded.skin->buttons[0].line, 4);
}

// A missing file and a directory have no XML position to name, so the output is the warning alone,
// without the second line that malformed documents get.
TEST_F(SkinLoadingTest, UnreadablePathsWarn) {
    for (const std::string& path : {program.skinPath("s/none.xml"), program.skinPath("s")}) {
        SCOPED_TRACE(path);
        const Loaded loaded = loadRecorded(path, program.pathText());
        EXPECT_FALSE(loaded.skin->success);
        EXPECT_EQ(loaded.output, "Warning - Unable to parse XML: " + path + "\n");
    }
}

TEST_F(SkinLoadingTest, DirectoryIsAbsoluteAndNormalised) {
    program.writeSkinXml("s/deep", "");
    // A doubled slash, a "." and a ".." all have to go from dir, and rel_dir must come from the
    // tidied path, or the display would show the detour.
    const std::string messy = program.skins() + "//s/./deep/../deep/skin.xml";
    const Loaded loaded = loadRecorded(messy, program.pathText());
    ASSERT_TRUE(loaded.skin->success);
    EXPECT_EQ(loaded.skin->dir, program.skinPath("s/deep"));
    EXPECT_EQ(loaded.skin->rel_dir, "s/deep");
}

TEST_F(SkinLoadingTest, BackgroundPrecheckJoinsRawTextFirst) {
    // "\bg.png" joins to "<dir>//bg.png", which exists, but the background's
    // own path is the absolute "/bg.png", which does not.
    const Loaded loaded = load(R"(<background name="odd" image="\bg.png"/>)");
    EXPECT_EQ(loaded.output, "Warning - Background image not found: /bg.png\n");
    EXPECT_TRUE(loaded.skin->backgrounds.empty());
}

// The skins directory is removed from the front as text, then a leading slash. That is why
// "skins2/a" leaves "2/a", and a path from elsewhere loses just its slash. Up to 45 characters
// stay whole; of 50, the last 45 are kept behind three dots.
TEST(RelativeSkinDir, ShortensForDisplay) {
    const std::string program = "/opt/ostrel";
    const std::string fifty(50, 'x');
    struct Case {
        std::string dir;
        std::string expected;
    };
    const Case cases[] = {
        {"/opt/ostrel/skins/a", "a"},
        {"/opt/ostrel/skins/a/b", "a/b"},
        {"/opt/ostrel/skins", ""},
        {"/opt/ostrel/skins/" + fifty, "..." + fifty.substr(5)},
        {"/opt/ostrel/skins/" + std::string(45, 'y'), std::string(45, 'y')},
        {"/opt/ostrel/skins2/a", "2/a"},  // a plain text prefix
        {"/elsewhere/a", "elsewhere/a"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.dir);
        EXPECT_EQ(relativeSkinDir(c.dir, program), c.expected);
    }
    // Three dots and 45 characters make 48, the longest result for single-byte text.
    EXPECT_EQ(relativeSkinDir("/opt/ostrel/skins/" + fifty, program).size(), 48u);
    // The program directory is normalised before it is compared: "/x/./y/../" comes down to "/x/",
    // and its trailing slash does no harm.
    EXPECT_EQ(relativeSkinDir("/x/skins/a", "/x/./y/../"), "a");
}

TEST(RelativeSkinDir, NeverCutsACharacterInHalf) {
    // 46 two-byte characters: the shortened text keeps 45 whole ones.
    std::string accents;
    // The text is 92 bytes long. Keeping the last 45 bytes would start at offset 47, in the middle
    // of a character, so the limit has to count characters. Dropping the first one, two bytes,
    // leaves 45.
    for (int i = 0; i < 46; ++i) accents += "\xC3\xA9";
    EXPECT_EQ(relativeSkinDir("/p/skins/" + accents, "/p"), "..." + accents.substr(2));
}

}  // namespace
}  // namespace ostrel::skin
