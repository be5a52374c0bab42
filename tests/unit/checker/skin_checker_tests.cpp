/*
 * Runs the skin checker on small skins written to a temporary program directory and compares its
 * exit status and printed text. SkinsTree writes the skin and its images, runs the check and hands
 * back the text. A finding reads as path, line, element and message, so the tests build the
 * expected start from the path that add() returns. Status 0 means no findings, and 1 means
 * findings or nothing to check.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "checker/skin_checker.h"
#include "support/recorded_output.h"
#include "support/skin_files.h"
#include "support/temp_dir.h"

using namespace ostrel;
using ostrel::testing::TempDir;

namespace {

// A program directory with a skins tree the test fills.
struct SkinsTree {
    ostrel::testing::ProgramDir program;

    // Writes a skin with a 100x80 bg.png and a 10x10 dot.png beside it. The coordinates in the
    // tests are chosen for these sizes, so changing them changes which elements reach outside. The
    // returned path is the one that findings start with.
    std::string add(const std::string& folder, const std::string& xml) const {
        const std::string path = program.writeSkinFile(folder + "/skin.xml", xml);
        program.writeSkinPng(folder + "/bg.png", 100, 80);
        program.writeSkinPng(folder + "/dot.png", 10, 10);
        return path;
    }
    int check(std::string& output) const { return checkTarget(program.skins(), output); }
    // Replaces the whole of output on each call, so a test may reuse one string for several runs.
    int checkTarget(const std::string& target, std::string& output) const {
        const ostrel::testing::RecordedOutput printed;
        const int status = checker::runSkinCheck(target, program.path().string(), printed.output());
        output = printed.text();
        return status;
    }
};

// Moves on by one character after a match, so overlapping matches count as well: "aa" occurs twice
// in "aaa".
int occurrences(const std::string& text, const std::string& part) {
    int count = 0;
    for (auto at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) ++count;
    return count;
}

}  // namespace

// Holds the valid form of what later tests break: controls a gamecube sends, a threshold on the
// stick counter, a from on the rangebutton, and images within 100x80, such as trig_r, which ends
// at 80 + 10 = 90.
TEST(SkinChecker, CleanSkinPassesWithStatusZero) {
    SkinsTree tree;
    tree.add("clean", R"(<skin name="Clean" type="gamecube">
  <background name="Dark" image="bg.png"/>
  <button name="a" image="dot.png" x="10" y="10"/>
  <stick image="dot.png" xname="lstick_x" yname="lstick_y" x="40" y="40" xrange="8" yrange="8"/>
  <analog name="trig_l" image="dot.png" x="0" y="0" direction="up"/>
  <rangebutton name="trig_r" image="dot.png" x="80" y="0" from="1.9"/>
  <counter name="lstick_x+" x="5" y="60" threshold="50%"/>
  <counter name="l" x="50" y="60" threshold="50%"/>
</skin>)");
    std::string output;
    EXPECT_EQ(tree.check(output), 0) << output;
    EXPECT_NE(output.find("Checked 1 skin below"), std::string::npos) << output;
    EXPECT_NE(output.find("no problems found"), std::string::npos) << output;
}

TEST(SkinChecker, EachFindingAppearsOnceNamingFileLineAndElement) {
    SkinsTree tree;
    const std::string file = tree.add("broken", R"(<skin name="Broken" type="nes">
  <background name="Dark" image="bg.png"/>
  <background name="Dark" image="bg.png"/>
  <button name="x" image="dot.png" x="10" y="10"/>
  <button name="a" image="dot.png" x="95" y="10"/>
  <button name="b" image="dot.png" x="10" y="10" target="Darkk"/>
  <button name="start" image="dot.png" x="-5" y="10"/>
  <button name="select" image="missing.png" x="10" y="10"/>
  <rangebutton name="trig_l" image="dot.png" x="10" y="10"/>
  <counter name="a" x="200" y="10"/>
  <counter name="trig_l" x="10" y="10"/>
</skin>)");
    const std::pair<std::string, std::string> expected[] = {
        {":3: background \"Dark\": ", "another background has the same name"},
        {":4: button \"x\": ", "\"x\" is never sent by a nes controller"},
        {":5: button \"a\": ", "reaches outside the background \"Dark\""},
        {":6: button \"b\": ", "target names \"Darkk\", which is no background"},
        {":7: button \"start\": ", "left out: x=\"-5\" is no whole number"},
        {":8: button \"select\": ", "left out: its image is missing"},
        {":9: rangebutton \"trig_l\": ", "has neither from nor to"},
        {":9: rangebutton \"trig_l\": ", "\"trig_l\" is never sent by a nes controller"},
        {":10: counter \"a\": ", "starts outside the background \"Dark\""},
        {":11: counter \"trig_l\": ", "\"trig_l\" is no control a nes counter can count"},
    };
    std::string output;
    EXPECT_EQ(tree.check(output), 1);
    for (const auto& [where, what] : expected) {
        // An exact count of one catches a finding that is missing as well as one that is repeated.
        EXPECT_EQ(occurrences(output, file + where + what), 1) << where << what << "\n" << output;
    }
    EXPECT_EQ(occurrences(output, "Warning - Button image not found: "), 1) << output;
}

TEST(SkinChecker, StickCounterWithoutThresholdAndStickTravelOffTheBackground) {
    SkinsTree tree;
    const std::string file = tree.add("sticks", R"(<skin name="Sticks" type="n64">
  <background name="Dark" image="bg.png"/>
  <stick image="dot.png" xname="stick_x" yname="lstick_y" x="5" y="40" xrange="20" yrange="8"/>
  <counter name="stick_x+" x="5" y="5"/>
  <rangebutton name="stick_x" image="dot.png" x="5" y="5" from="0.5"/>
</skin>)");
    std::string output;
    EXPECT_EQ(tree.check(output), 1);
    EXPECT_NE(output.find(file + ":3: stick \"stick_x/lstick_y\": \"lstick_y\" is never sent"),
              std::string::npos)
        << output;
    EXPECT_NE(output.find(file + ":3: stick \"stick_x/lstick_y\": reaches outside"),
              std::string::npos)
        << output;
    EXPECT_NE(output.find(file + ":4: counter \"stick_x+\": a stick counter needs a threshold"),
              std::string::npos)
        << output;
    // Only the GameCube feeds rangebuttons.
    EXPECT_NE(output.find(file + ":5: rangebutton \"stick_x\": \"stick_x\" is never sent"),
              std::string::npos)
        << output;
}

TEST(SkinChecker, DocumentsThatAreNoSkinAreReported) {
    SkinsTree tree;
    const std::string bad_xml = tree.add("a", "<skin name=\"A\" type=\"nes\"><button</skin>");
    // Type names are matched exactly, so "NES" in capitals is refused although "nes" is valid.
    const std::string bad_type = tree.add("b", "<skin name=\"B\" type=\"NES\"/>");
    const std::string no_background = tree.add("c", "<skin name=\"C\" type=\"snes\"/>");
    std::string output;
    EXPECT_EQ(tree.check(output), 1);
    // A document that can't be parsed gives both the warning and a finding with the position of
    // the error.
    EXPECT_NE(output.find("Warning - Unable to parse XML: " + bad_xml), std::string::npos);
    EXPECT_NE(output.find(bad_xml + ": not well-formed XML at line 1"), std::string::npos);
    EXPECT_NE(output.find(bad_type + ": type \"NES\" is none of"), std::string::npos) << output;
    EXPECT_NE(output.find(no_background + ": no usable background"), std::string::npos);
}

TEST(SkinChecker, MissingDirectoryIsAnError) {
    TempDir program;
    const ostrel::testing::RecordedOutput printed;
    // The folder is never created; a wrong target must end with status 1 and not pass as an empty,
    // clean tree.
    EXPECT_EQ(
        checker::runSkinCheck(program.file("nowhere"), program.path().string(), printed.output()),
        1);
    EXPECT_NE(printed.text().find("ERROR: No skins directory at"), std::string::npos);
}

TEST(SkinChecker, ShippedSkinsAreClean) {
    // OSTREL_SOURCE_DIR must be set in the environment and name the folder that holds skins, or
    // the test can't build its path.
    const std::string shipped = std::string(std::getenv("OSTREL_SOURCE_DIR")) + "/skins";
    TempDir program;
    const ostrel::testing::RecordedOutput printed;
    const int status = checker::runSkinCheck(shipped, program.path().string(), printed.output());
    const std::string output = printed.text();
    EXPECT_EQ(status, 0) << output;
    // Guards against a good status from a run that found no skins to look at.
    EXPECT_EQ(output.find("Checked 0 skins"), std::string::npos) << output;
}

// Neither file is named exactly skin.xml: one differs by a capital letter, the other by an added
// ending. Both are named in the output, and as they leave no skin to check, the run also says so
// and fails.
TEST(SkinChecker, NearMissNamesAreReportedAndNoSkinFailsTheCheck) {
    SkinsTree tree;
    const std::string near = tree.program.writeSkinFile("upper/Skin.xml", "<skin/>");
    const std::string backup = tree.program.writeSkinFile("kept/skin.xml.bak", "<skin/>");
    std::string output;
    EXPECT_EQ(tree.check(output), 1);
    EXPECT_NE(output.find(near + ": not loaded: a skin document must be named skin.xml exactly"),
              std::string::npos)
        << output;
    EXPECT_NE(output.find(backup + ": not loaded"), std::string::npos) << output;
    EXPECT_NE(output.find("Checked 0 skins below"), std::string::npos) << output;
    EXPECT_NE(output.find("no skin.xml found"), std::string::npos) << output;
}

// The same kind of backup file as in the test before, but here its folder has a real skin.xml, so
// it is no sign of a misnamed skin and the status stays 0.
TEST(SkinChecker, BackupBesideARealSkinIsNoFinding) {
    SkinsTree tree;
    tree.add("clean",
             R"(<skin name="Clean" type="nes"><background name="Dark" image="bg.png"/></skin>)");
    tree.program.writeSkinFile("clean/skin.xml.bak", "<skin/>");
    std::string output;
    EXPECT_EQ(tree.check(output), 0) << output;
}

TEST(SkinChecker, ValuesTheLoaderIgnoresOrWarnsAboutNameTheirElementAndLine) {
    SkinsTree tree;
    const std::string file = tree.add("values", R"(<skin name="Values" type="gamecube">
  <background name="Dark" image="bg.png"/>
  <rangebutton name="trig_r" image="dot.png" x="80" y="0" from=".5"/>
  <counter name="a" x="0" y="0" threshold="lots"/>
  <button name="a" image="dot.png" x="0" y="0" width="wide"/>
  <counter name="b" x="0" y="20" size="5000"/>
</skin>)");
    // Four bad values of different kinds: a decimal without its leading digit, an unknown
    // threshold word, a width that is text, and a font size that can't be opened. Each message
    // must quote the value and carry the element and line it came from.
    const std::string expected[] = {
        ":3: rangebutton \"trig_r\": from=\".5\" is no decimal number",
        ":4: counter \"a\": Warning - unknown value for threshold: lots",
        ":5: button \"a\": width=\"wide\" is no whole number",
        ":6: counter \"b\": no font \"Arial\" of size 5000 can be opened",
    };
    std::string output;
    EXPECT_EQ(tree.check(output), 1);
    for (const std::string& line : expected) {
        EXPECT_EQ(occurrences(output, file + line), 1) << line << "\n" << output;
    }
    // The rangebutton does have a from, only an unreadable one, so it must not also be reported as
    // having no range.
    EXPECT_EQ(output.find("has neither from nor to"), std::string::npos) << output;
}

TEST(SkinChecker, CounterTextRunningOffTheBackgroundIsFlagged) {
    SkinsTree tree;
    const std::string file = tree.add("counters", R"(<skin name="Counters" type="nes">
  <background name="Dark" image="bg.png"/>
  <counter name="a" x="2" y="2" size="10"/>
  <counter name="b" x="70" y="2" size="10" prefix="B: "/>
  <counter name="start" x="2" y="75" size="10"/>
</skin>)");
    std::string output;
    EXPECT_EQ(tree.check(output), 1);
    // Counter "a" fits, so two findings are right and three would be wrong. Counter "b" starts at
    // 70 and its prefix and four digits pass the right edge at 100; "start" begins at 75, and text
    // of size 10 passes the bottom edge at 80.
    EXPECT_EQ(occurrences(output, "runs off the background"), 2) << output;
    // The text is measured with 9999 as the count, so a skin is flagged for what it will need
    // later and not just for a count of 0.
    EXPECT_NE(output.find(file + ":4: counter \"b\": its text (\"B: 9999\") runs off"),
              std::string::npos)
        << output;
    EXPECT_NE(output.find(file + ":5: counter \"start\": its text"), std::string::npos) << output;
}

TEST(SkinChecker, AcceptsOneSkinFileOrOneSkinFolder) {
    SkinsTree tree;
    const std::string clean =
        R"(<skin name="A" type="nes"><background name="Dark" image="bg.png"/></skin>)";
    const std::string file = tree.add("one", clean);
    // This second skin has no background and would fail a check, so status 0 below shows that the
    // checker stayed with the target it was given.
    tree.add("two", R"(<skin name="B" type="nes"/>)");
    std::string output;
    EXPECT_EQ(tree.checkTarget(file, output), 0) << output;
    // A single file is reported with "at" and a folder with "below".
    EXPECT_NE(output.find("Checked 1 skin at " + file + ": no problems found"), std::string::npos)
        << output;
    EXPECT_EQ(tree.checkTarget(tree.program.skinPath("one"), output), 0) << output;
    EXPECT_NE(output.find("Checked 1 skin below"), std::string::npos) << output;
}

TEST(SkinChecker, FindingsAreSortedByPathThenLine) {
    SkinsTree tree;
    const std::string broken = R"(<skin name="B" type="nes">
  <background name="Dark" image="bg.png"/>
  <button name="x" image="dot.png" x="0" y="0"/>
  <button name="y" image="dot.png" x="0" y="0"/>
</skin>)";
    // Created in reverse order, so the walk is unlikely to meet them sorted.
    const std::string z = tree.add("z", broken);
    const std::string m = tree.add("m", broken);
    const std::string a = tree.add("a", broken);
    std::string output;
    EXPECT_EQ(tree.check(output), 1);
    std::vector<std::size_t> positions;
    for (const std::string& file : {a, m, z}) {
        for (const char* line : {":3:", ":4:"}) positions.push_back(output.find(file + line));
    }
    EXPECT_TRUE(std::is_sorted(positions.begin(), positions.end())) << output;
    // A finding that isn't there gives npos, the largest value, which would still look sorted at
    // the end of the list, so its absence needs a check of its own.
    EXPECT_EQ(std::count(positions.begin(), positions.end(), std::string::npos), 0) << output;
}

// The loader and the checker read with one parser: a document that breaks
// the XML rules is no skin, and the checker says where it breaks them.
TEST(SkinChecker, DocumentsThatAreNotWellFormedAreRefusedAndReported) {
    struct Case {
        const char* what;
        std::string second_line;
        const char* where;
    };
    const Case cases[] = {
        {"bare ampersand", R"(  <background name="Dark & Light" image="bg.png"/>)",
         "line 2, column"},
        {"< in an attribute", R"(  <background name="a<b" image="bg.png"/>)", "line 2, column"},
        {"invalid UTF-8", "  <background name=\"\xff\" image=\"bg.png\"/>", "line 2, column"},
        {"text after the root", "  <background name=\"Dark\" image=\"bg.png\"/>\n</skin>\ntrailing",
         "line 4, column"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        SkinsTree tree;
        std::string document = "<skin name=\"S\" type=\"nes\">\n" + c.second_line + "\n";
        // The last case brings its own closing tag, and a second one would put a different error
        // into the document.
        if (std::string(c.what) != "text after the root") document += "</skin>\n";
        const std::string file = tree.add("s", document);
        std::string output;
        EXPECT_EQ(tree.check(output), 1);
        EXPECT_NE(output.find(file + ": not well-formed XML at " + c.where), std::string::npos)
            << output;
        // The parser's warning already contains the path, so the path appears twice: once as the
        // prefix of the finding and once in the message.
        EXPECT_NE(output.find(file + ": Warning - Unable to parse XML: " + file), std::string::npos)
            << output;
        // One broken document must not lead to a second complaint about the background that could
        // not be read.
        EXPECT_EQ(output.find("no usable background"), std::string::npos) << output;
    }
}

// The window draws images from anywhere; the page gets only the skin's own
// folder, so the checker names the others, whether a path or a link leads out.
TEST(SkinChecker, ImagesOutsideTheSkinFolderAreReported) {
    SkinsTree tree;
    const std::string outside = tree.program.writeSkinPng("other/dot.png", 10, 10);
    // Three images lie outside the folder in different ways: by a relative path, by an absolute
    // path and through a link. The select button uses the skin's own dot.png and is there to show
    // that an ordinary image isn't reported.
    const std::string file = tree.add("s", R"(<skin name="S" type="nes">
  <background name="Dark" image="bg.png"/>
  <button name="a" image="../other/dot.png" x="1" y="1"/>
  <button name="b" image=")" + outside + R"(" x="1" y="1"/>
  <button name="start" image="linked.png" x="1" y="1"/>
  <button name="select" image="dot.png" x="1" y="1"/>
</skin>)");
    // The link itself is inside the skin's folder, so its path alone looks fine; only following it
    // shows that the image lies elsewhere.
    std::filesystem::create_symlink(outside, tree.program.skinPath("s/linked.png"));
    std::string output;
    EXPECT_EQ(tree.checkTarget(file, output), 1);
    const std::string tail =
        " lies outside the skin's folder (by its path or a link), so the browser source will "
        "not show it";
    // The paths are expected as they were joined, with the ".." still in them, so they match what
    // the skin's author wrote.
    for (const std::string& finding :
         {":3: button \"a\": its image " + tree.program.skinPath("s/../other/dot.png") + tail,
          ":4: button \"b\": its image " + outside + tail,
          ":5: button \"start\": its image " + tree.program.skinPath("s/linked.png") + tail}) {
        EXPECT_NE(output.find(file + finding), std::string::npos) << finding << "\n" << output;
    }
    EXPECT_EQ(output.find("button \"select\": its image"), std::string::npos) << output;
}

TEST(SkinChecker, HistoryReadoutAndTrailFindings) {
    SkinsTree tree;
    const std::string file = tree.add("live", R"(<skin name="Live" type="gamecube">
  <background name="Dark" image="bg.png"/>
  <history x="0" y="0" width="40" height="30" rows="12" size="10" font="DejaVu Sans"/>
  <history x="60" y="0" width="50" height="80" rows="500" fps="300" size="10"/>
  <readout name="stick_x" x="0" y="60" font="DejaVu Sans"/>
  <readout name="trig_l" x="95" y="60" font="DejaVu Sans" size="20"/>
  <trail xname="lstick_x" yname="cstick_y" x="0" y="0" width="20" height="20" frames="1"/>
  <trail xname="cstick_x" yname="cstick_y" x="90" y="70" width="20" height="20"/>
</skin>)");
    // Values outside their range are reported with the default used instead, as with rows=500,
    // which becomes 12. The places are checked too: the second history ends at 60 + 50 = 110,
    // beyond 100, and the last trail reaches 110 by 90 on a 100x80 background. The first trail
    // takes its x and y from different sticks, which is a finding although gamecube sends both.
    const std::string expected[] = {
        ":3: history: 12 rows of size 10 need ",
        ":4: history: rows=\"500\" is outside 1 to 100, so 12 is used",
        ":4: history: fps=\"300\" is outside 1 to 240, so 60 is used",
        ":4: history: reaches outside the background \"Dark\" (100x80)",
        ":5: readout \"stick_x\": \"stick_x\" is no stick axis or trigger of a gamecube controller",
        ":6: readout \"trig_l\": reaches outside the background \"Dark\"",
        ":7: trail \"lstick_x/cstick_y\": frames=\"1\" is outside 2 to 600, so 20 is used",
        ":7: trail \"lstick_x/cstick_y\": \"lstick_x\" and \"cstick_y\" are not the x and y of one "
        "gamecube stick",
        ":8: trail \"cstick_x/cstick_y\": reaches outside the background \"Dark\"",
    };
    std::string output;
    EXPECT_EQ(tree.check(output), 1);
    for (const std::string& line : expected) {
        EXPECT_EQ(occurrences(output, file + line), 1) << line << "\n" << output;
    }
}
