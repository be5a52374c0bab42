/*
 * Builds the launcher over a directory of good and broken skins and follows the failure report
 * from the line under the lists, through its details text, to the clipboard. Each build() has to
 * pick up the skins written since the last one, so one test sees the line both absent and present.
 */
#include <QApplication>
#include <QClipboard>
#include <QPlainTextEdit>

#include "launcher/failed_skins.h"
#include "launcher_test_support.h"

namespace ostrel::launcher_tests {
namespace {

// A skin that does not load is named under the lists with the loader's
// reason; one that loads is listed as before, and with none failing there
// is no line.
TEST_F(LauncherTest, SaysWhichSkinsCouldNotBeLoadedAndWhy) {
    writeSkin({"good", "Good", "nes", {{"Plain", "plain.png"}}});
    build();
    EXPECT_EQ(window_->findChild<QLabel*>("failed_skins_line"), nullptr);

    // The two skins fail at different stages: this one breaks off inside a tag and cannot be
    // parsed, while the next is well-formed but has a type the loader refuses.
    program_dir_.writeSkinFile("broken/skin.xml", "<skin name=\"Broken\" type=\"nes\">\n<backg");
    program_dir_.writeSkinXml("typo", "", "nes64", "Typo");
    build();
    ASSERT_EQ(skinsList()->count(), 1);
    EXPECT_EQ(skinsList()->item(0)->text(), "Good");
    QLabel* line = child<QLabel>("failed_skins_line");
    ASSERT_NE(line, nullptr);
    EXPECT_TRUE(line->text().startsWith("2 skins could not be loaded \u2014 "))
        << line->text().toStdString();

    // Emitting the signal stands in for a click on the link, without having to find its place on
    // screen.
    emit line->linkActivated("details");
    auto* text = window_->findChild<QPlainTextEdit*>("failed_skins_text");
    ASSERT_NE(text, nullptr);
    const std::string report = text->toPlainText().toStdString();
    EXPECT_NE(report.find(program_dir_.skinPath("broken") + "\n    "), std::string::npos) << report;
    EXPECT_NE(report.find(program_dir_.skinPath("typo/skin.xml") + ": type \"nes64\" is none of"),
              std::string::npos)
        << report;

    child<QPushButton>("copy_button")->click();
    EXPECT_EQ(QGuiApplication::clipboard()->text(), text->toPlainText());
}

TEST(FailedSkinsLine, CountsInWords) {
    // One failure takes the singular "skin"; a larger count takes the plural.
    EXPECT_TRUE(launcher::failedSkinsLine(1).startsWith("1 skin could not be loaded"));
    EXPECT_TRUE(launcher::failedSkinsLine(3).startsWith("3 skins could not be loaded"));
}

}  // namespace
}  // namespace ostrel::launcher_tests
