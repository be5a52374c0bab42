#include <gtest/gtest.h>

#include <string>

#include "checker/skin_checker.h"
#include "support/skin_files.h"
#include "support/temp_dir.h"

using namespace ostrel;
using ostrel::testing::TempDir;

namespace {

// A program directory with a skins tree the test fills.
struct SkinsTree {
    ostrel::testing::ProgramDir program;

    std::string add(const std::string& folder, const std::string& xml) const {
        const std::string path = program.writeSkinFile(folder + "/skin.xml", xml);
        program.writeSkinPng(folder + "/bg.png", 100, 80);
        program.writeSkinPng(folder + "/dot.png", 10, 10);
        return path;
    }
    int check(std::string& output) const {
        ::testing::internal::CaptureStdout();
        const int status = checker::runSkinCheck(program.skins(), program.path().string());
        output = ::testing::internal::GetCapturedStdout();
        return status;
    }
};

int occurrences(const std::string& text, const std::string& part) {
    int count = 0;
    for (auto at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) ++count;
    return count;
}

}  // namespace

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
    const std::string bad_type = tree.add("b", "<skin name=\"B\" type=\"NES\"/>");
    const std::string no_background = tree.add("c", "<skin name=\"C\" type=\"snes\"/>");
    std::string output;
    EXPECT_EQ(tree.check(output), 1);
    EXPECT_NE(output.find("Warning - Unable to parse XML: " + bad_xml), std::string::npos);
    EXPECT_NE(output.find(bad_xml + ": not well-formed XML at line 1"), std::string::npos);
    EXPECT_NE(output.find(bad_type + ": type \"NES\" is none of"), std::string::npos) << output;
    EXPECT_NE(output.find(no_background + ": no usable background"), std::string::npos);
}

TEST(SkinChecker, MissingDirectoryIsAnError) {
    TempDir program;
    ::testing::internal::CaptureStdout();
    EXPECT_EQ(checker::runSkinCheck(program.file("nowhere"), program.path().string()), 1);
    EXPECT_NE(::testing::internal::GetCapturedStdout().find("ERROR: No skins directory at"),
              std::string::npos);
}

TEST(SkinChecker, ShippedSkinsAreClean) {
    const std::string shipped = std::string(std::getenv("OSTREL_SOURCE_DIR")) + "/skins";
    TempDir program;
    std::string output;
    ::testing::internal::CaptureStdout();
    const int status = checker::runSkinCheck(shipped, program.path().string());
    output = ::testing::internal::GetCapturedStdout();
    EXPECT_EQ(status, 0) << output;
    EXPECT_EQ(output.find("Checked 0 skins"), std::string::npos) << output;
}
