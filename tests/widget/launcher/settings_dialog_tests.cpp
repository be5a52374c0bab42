/*
 * Tests the settings window from the rule for typed digits up to the file it saves. Each dialog
 * test writes a config file if it needs one, opens the dialog over a freshly built launcher
 * window, edits through real key events or the widgets' setters, and then compares the widgets or
 * the whole config text. Widgets are found by their setting's key, which is also their object
 * name. A closed dialog is deleted only when its deferred delete is delivered, so tests that check
 * for its end call deliverDeferredDeletes() first.
 */
#include <QApplication>
#include <QClipboard>
#include <QCoreApplication>
#include <QEvent>
#include <QGroupBox>
#include <QLineEdit>
#include <QMenuBar>
#include <QMessageBox>
#include <QPointer>
#include <QSpinBox>
#include <filesystem>

#include "common/version.h"
#include "config/setting_table.h"
#include "launcher/about_box.h"
#include "launcher/settings_dialog.h"
#include "launcher/settings_validators.h"
#include "launcher_test_support.h"
#include "support/default_settings.h"

namespace ostrel::launcher_tests {
namespace {

using launcher::SettingsDialog;

// A closed dialog deletes itself later, through the event queue; this
// delivers exactly that, without waiting for a clock.
void deliverDeferredDeletes() {
    // The null receiver stands for all objects of this thread; events of other types stay in the
    // queue.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

TEST(SettingsValidators, AcceptOnlyDigitsWithinRange) {
    struct Case {
        const char* text;
        bool deadzone;   // 0..255
        bool font_size;  // 10..30
    };
    // Each text is tried against both ranges. "9" and "31" pass the first and just miss the
    // second. "010" has to read as ten: taken as octal it would be 8 and fall below 10. The twenty
    // nines do not fit in 64 bits and must be refused, not wrapped into range. The last entry is a
    // digit to Unicode but not one of 0 to 9.
    const Case cases[] = {
        {"0", true, false},    {"8", true, false},
        {"08", true, false},   {"255", true, false},
        {"0255", true, false}, {"256", false, false},
        {"10", true, true},    {"16", true, true},
        {"30", true, true},    {"010", true, true},
        {"31", true, false},   {"9", true, false},
        {"1", true, false},    {"", false, false},
        {"-1", false, false},  {"+5", false, false},
        {" 5", false, false},  {"5 ", false, false},
        {"1.5", false, false}, {"1,5", false, false},
        {"1e2", false, false}, {"99999999999999999999", false, false},
        {"٣", false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(launcher::digitsInRange(c.text, 0, 255), c.deadzone);
        EXPECT_EQ(launcher::digitsInRange(c.text, 10, 30), c.font_size);
    }
}

class SettingsDialogTest : public LauncherTest {
protected:
    // Builds the launcher window first because the dialog is opened with it as parent. A span does
    // not own its entries, so a table passed in should outlive the dialog.
    SettingsDialog& open(
        std::span<const config::SettingDescriptor> table = config::settingTable()) {
        build();
        dialog_ = launcher::showSettingsWindow(cfg_, output(), window_.get(), table);
        return *dialog_;
    }
    QSpinBox* spin(const char* key) const { return dialog_->findChild<QSpinBox*>(key); }
    QCheckBox* check(const char* key) const { return dialog_->findChild<QCheckBox*>(key); }
    // The line edit inside the spin box, where typed keys and pastes arrive. The key must belong
    // to an existing spin box.
    QLineEdit* edit(const char* key) const { return spin(key)->findChild<QLineEdit*>(); }

    // Becomes null by itself when the dialog is deleted, which lets a test tell a deleted dialog
    // from one that is merely hidden.
    QPointer<SettingsDialog> dialog_;
};

TEST_F(SettingsDialogTest, OpensModalWithABoxPerGroupAndStoredValues) {
    writeConfig("n64_dz_en=1\nn64_dz=20\ngc_dz=0\nmenu_font_size=24\nshow_menu=0\n");
    open();
    EXPECT_EQ(dialog_->windowTitle(), "Ostrel Settings");
    EXPECT_EQ(dialog_->windowModality(), Qt::ApplicationModal);
    // Equal minimum and maximum sizes mean the user cannot resize the window.
    EXPECT_EQ(dialog_->minimumSize(), dialog_->maximumSize());
    QStringList titles;
    for (const QGroupBox* box : dialog_->findChildren<QGroupBox*>()) {
        titles << box->title();
        EXPECT_EQ(box->size(), dialog_->findChild<QGroupBox*>()->size());
    }
    EXPECT_EQ(titles, QStringList({"N64 Stick Deadzone", "GameCube Stick Deadzone",
                                   "GameCube C-Stick Deadzone", "Adapter Menu", "Display",
                                   "Browser Source"}));
    EXPECT_TRUE(check("n64_dz_en")->isChecked());
    EXPECT_EQ(spin("n64_dz")->text(), "20");
    EXPECT_EQ(spin("gc_dz")->text(), "0");
    // This key is not in the file written above, so the box shows the default.
    EXPECT_EQ(spin("gc_c_dz")->text(), "10");
    EXPECT_FALSE(check("show_menu")->isChecked());
    EXPECT_EQ(spin("menu_font_size")->text(), "24");
}

// Stored numbers outside a spin box's range show clamped to the range.
TEST_F(SettingsDialogTest, OutOfRangeStoredValuesShowClamped) {
    writeConfig("n64_dz=300\ngc_dz=-4\nmenu_font_size=5\n");
    open();
    EXPECT_EQ(spin("n64_dz")->text(), "255");
    EXPECT_EQ(spin("gc_dz")->text(), "0");
    EXPECT_EQ(spin("menu_font_size")->text(), "10");
}

// A hand-edited switch reads as the display reads it: on for any value but
// 0. Saving it untouched writes the 1 the box stands for, so Save never
// turns off what the display had on.
TEST_F(SettingsDialogTest, ASwitchIsOnForAnyValueButZeroAndSavesAsOne) {
    writeConfig("gc_dz_en=2\nn64_dz_en=-1\nshow_menu=0\n");
    open();
    EXPECT_TRUE(check("gc_dz_en")->isChecked());
    EXPECT_TRUE(check("n64_dz_en")->isChecked());
    EXPECT_FALSE(check("show_menu")->isChecked());

    dialog_->saveSettings();
    // The 2 and the -1 both come back as 1, and the stored 0 stays 0. Comparing the whole text
    // also shows that the other settings were written with their defaults.
    EXPECT_EQ(configText(), testing::defaultSettingsText(
                                {{"n64_dz_en", 1LL}, {"gc_dz_en", 1LL}, {"show_menu", 0LL}}));
}

TEST_F(SettingsDialogTest, RefusesEditsThatBreakTheRule) {
    open();
    QLineEdit* deadzone = edit("n64_dz");  // "8"
    QTest::keyClick(deadzone, Qt::Key_End);
    QTest::keyClick(deadzone, Qt::Key_Backspace);
    EXPECT_EQ(deadzone->text(), "8");  // never empty
    for (const char* typed : {"-", "+", " ", ".", "a"}) {
        QTest::keyClicks(deadzone, typed);
        EXPECT_EQ(deadzone->text(), "8") << typed;
    }
    // Pasting inserts several characters in one edit. With the cursor after the 8 the result would
    // be "81.5", which is refused as a whole, so no part of it stays.
    QApplication::clipboard()->setText("1.5");
    deadzone->paste();
    EXPECT_EQ(deadzone->text(), "8");
    QTest::keyClicks(deadzone, "9");
    EXPECT_EQ(deadzone->text(), "89");
    QTest::keyClicks(deadzone, "9");
    EXPECT_EQ(deadzone->text(), "89");  // 899 is above 255

    QLineEdit* font_size = edit("menu_font_size");  // "16"
    QTest::keyClick(font_size, Qt::Key_End);
    // Without its last digit "16" becomes "1", and without its first it becomes "6". Both are
    // below 10, so both deletions are refused.
    QTest::keyClick(font_size, Qt::Key_Backspace);
    EXPECT_EQ(font_size->text(), "16");
    QTest::keyClick(font_size, Qt::Key_Home);
    QTest::keyClick(font_size, Qt::Key_Delete);
    EXPECT_EQ(font_size->text(), "16");
    // Typing over the selection would leave "2", refused although it could be the start of "20":
    // the box never holds a text that is out of range, not even on the way to a valid one.
    font_size->selectAll();
    QTest::keyClicks(font_size, "2");
    EXPECT_EQ(font_size->text(), "16");
    // One digit at a time reaches a new size: 16 -> 26 -> 20.
    QTest::keyClick(font_size, Qt::Key_Home);
    // Selecting just the 1 makes the replacement a single edit, from 16 to 26. Deleting it first
    // would have to pass through "6".
    QTest::keyClick(font_size, Qt::Key_Right, Qt::ShiftModifier);
    QTest::keyClicks(font_size, "2");
    EXPECT_EQ(font_size->text(), "26");
    QTest::keyClick(font_size, Qt::Key_End);
    QTest::keyClick(font_size, Qt::Key_Left, Qt::ShiftModifier);
    QTest::keyClicks(font_size, "0");
    EXPECT_EQ(font_size->text(), "20");
    EXPECT_EQ(spin("menu_font_size")->value(), 20);
}

TEST_F(SettingsDialogTest, EachSpinBoxShowsItsRangeAndUnit) {
    open();
    const std::vector<std::pair<const char*, QString>> cases = {
        {"n64_dz", "0\u2013255 steps; full tilt is 128"},
        {"gc_c_dz", "0\u2013255 steps; full tilt is 128"},
        {"menu_font_size", "10\u201330 points"},
        {"display_delay_ms", "0\u20135000 ms"},
        {"browser_source_port", "0\u201365535; 0 is off"},
    };
    for (const auto& [key, range] : cases) {
        // The range label is named after its setting's key with "_range" added.
        const QLabel* label = dialog_->findChild<QLabel*>(QString(key) + "_range");
        ASSERT_NE(label, nullptr) << key;
        EXPECT_EQ(label->text(), range) << key;
        EXPECT_TRUE(label->isVisible()) << key;
    }
    // The label is only text, so the limits that the boxes enforce are checked on their own.
    EXPECT_EQ(spin("display_delay_ms")->maximum(), 5000);
    EXPECT_EQ(spin("browser_source_port")->maximum(), 65535);
}

// A refused keystroke is not dropped in silence: the dialog says what was
// refused and what the box takes.
TEST_F(SettingsDialogTest, ARefusedEditSaysWhy) {
    open();
    const QLabel* message = dialog_->findChild<QLabel*>("settings_message");
    ASSERT_NE(message, nullptr);
    EXPECT_FALSE(message->isVisible());
    QLineEdit* deadzone = edit("gc_dz");  // "10"
    QTest::keyClick(deadzone, Qt::Key_End);
    // The first zero makes "100", which fits. The second would make "1000", so it is refused, and
    // the message quotes that whole text, not just the key pressed.
    QTest::keyClicks(deadzone, "00");
    EXPECT_EQ(deadzone->text(), "100");
    EXPECT_TRUE(message->isVisible());
    EXPECT_EQ(message->text(),
              "Deadzone: 1000 refused: it takes 0\u2013255 steps; full tilt is 128.")
        << message->text().toStdString();
}

TEST_F(SettingsDialogTest, ArrowsStopAtTheRangeEnds) {
    // Three of these start one step from an end, and gc_c_dz starts on it. With three presses, 254
    // goes to 255 and the other two must do nothing, neither passing the end nor wrapping round.
    writeConfig("n64_dz=254\ngc_dz=1\nmenu_font_size=29\ngc_c_dz=0\n");
    open();
    const std::vector<std::tuple<const char*, Qt::Key, QString>> cases = {
        {"n64_dz", Qt::Key_Up, "255"},
        {"gc_dz", Qt::Key_Down, "0"},
        {"menu_font_size", Qt::Key_Up, "30"},
        {"gc_c_dz", Qt::Key_Down, "0"},
    };
    for (const auto& [key, arrow, end] : cases) {
        for (int i = 0; i < 3; ++i) QTest::keyClick(spin(key), arrow);
        EXPECT_EQ(spin(key)->text(), end) << key;
    }
    spin("menu_font_size")->setValue(11);
    for (int i = 0; i < 3; ++i) QTest::keyClick(spin("menu_font_size"), Qt::Key_Down);
    EXPECT_EQ(spin("menu_font_size")->text(), "10");
}

TEST_F(SettingsDialogTest, SaveWritesEveryKeyOnceAndCloses) {
    // The port is not one of the default settings, and show_counters is not touched below. Both
    // have to survive the save, the port line after the settings.
    writeConfig("port=/dev/somewhere\nshow_counters=0\n");
    open();
    check("gc_c_dz_en")->setChecked(true);
    check("show_menu")->setChecked(false);
    QLineEdit* deadzone = edit("n64_dz");
    QTest::keyClick(deadzone, Qt::Key_Home);
    QTest::keyClicks(deadzone, "0");  // "08" is accepted
    EXPECT_EQ(deadzone->text(), "08");
    EXPECT_EQ(spin("n64_dz")->value(), 8);
    QTest::keyClick(spin("gc_dz"), Qt::Key_Up);

    dialog_->saveSettings();
    deliverDeferredDeletes();
    EXPECT_TRUE(dialog_.isNull());
    // The typed "08" is expected as a string because the file keeps the leading zero; a number
    // would be written as 8. gc_dz went from its default 10 to 11 with the arrow key. Comparing
    // the whole file also catches a key that is written twice.
    EXPECT_EQ(configText(), testing::defaultSettingsText({{"n64_dz", std::string("08")},
                                                          {"gc_dz", 11LL},
                                                          {"gc_c_dz_en", 1LL},
                                                          {"show_menu", 0LL},
                                                          {"show_counters", 0LL}}) +
                                "port=/dev/somewhere\n");
    // Loading still gives a number, so the zero kept in the file does not change the setting's
    // value.
    EXPECT_EQ(std::get<long long>(cfg_.load("n64_dz")), 8);
}

// A setting that only this test adds is offered in its box, shows its stored
// value clamped, and is saved with the rest.
TEST_F(SettingsDialogTest, ASettingAddedToTheTableIsOfferedAndSaved) {
    std::vector<config::SettingDescriptor> table(config::settingTable().begin(),
                                                 config::settingTable().end());
    table.push_back({"test_steps", 7, 0, 20, config::DialogControl::Number, "Display",
                     "Test steps:", "steps", ""});
    // The store learns its typed keys from the table it is made with.
    cfg_ = config::Config(configPath(), config::programDefaults(table));
    writeConfig("test_steps=99\n");
    open(table);
    ASSERT_NE(spin("test_steps"), nullptr);
    EXPECT_EQ(spin("test_steps")->text(), "20");
    EXPECT_EQ(dialog_->findChild<QLabel*>("test_steps_range")->text(), "0\u201320 steps");
    // The step starts from the clamped 20, not from the stored 99, so 19 is what gets saved.
    QTest::keyClick(spin("test_steps"), Qt::Key_Down);

    dialog_->saveSettings();
    deliverDeferredDeletes();
    // The line breaks on both sides keep the search from matching a longer key or a longer number
    // such as 190.
    EXPECT_NE(configText().find("\ntest_steps=19\n"), std::string::npos) << configText();
}

// Typed text is saved as typed even after the box has finished editing
// (Return, or the focus moving to Save), when Qt rewrites it from the value.
TEST_F(SettingsDialogTest, TypedDigitsAreSavedAsTyped) {
    open();
    QLineEdit* deadzone = edit("n64_dz");  // "8"
    QTest::keyClick(deadzone, Qt::Key_Home);
    QTest::keyClicks(deadzone, "0");
    QTest::keyClick(deadzone, Qt::Key_Return);
    EXPECT_EQ(deadzone->text(), "08");
    // Sent by hand, so the test does not depend on which window really has the focus.
    QFocusEvent focus_out(QEvent::FocusOut, Qt::TabFocusReason);
    QApplication::sendEvent(spin("n64_dz"), &focus_out);
    EXPECT_EQ(deadzone->text(), "08");
    // Clicks the real button, so its connection to the save is tested too, where other tests call
    // saveSettings() directly.
    QTest::mouseClick(dialog_->findChild<QPushButton*>("save_button"), Qt::LeftButton);
    EXPECT_NE(configText().find("\nn64_dz=08\n"), std::string::npos) << configText();
    EXPECT_EQ(std::get<long long>(cfg_.load("n64_dz")), 8);

    // The arrows step from the value; the next text is the number's own.
    open();
    // The file now holds "08", but a new dialog fills its box from the loaded number and shows
    // "8".
    EXPECT_EQ(spin("n64_dz")->text(), "8");
    QTest::keyClick(spin("n64_dz"), Qt::Key_Up);
    EXPECT_EQ(spin("n64_dz")->text(), "9");
}

TEST_F(SettingsDialogTest, CancelAndCloseLeaveTheFileUntouched) {
    open();
    check("n64_dz_en")->setChecked(true);
    dialog_->cancelSettings();
    deliverDeferredDeletes();
    EXPECT_TRUE(dialog_.isNull());
    // There was no config file to begin with, and cancelling must not create one.
    EXPECT_FALSE(std::filesystem::exists(configPath()));

    writeConfig("gc_dz=12\nstray line\n");
    // The launcher window already exists, so the dialog is opened directly; open() would build the
    // window again.
    dialog_ = launcher::showSettingsWindow(cfg_, output(), window_.get());
    QTest::keyClick(spin("gc_dz"), Qt::Key_Up);
    dialog_->close();
    deliverDeferredDeletes();
    EXPECT_TRUE(dialog_.isNull());
    // The step to 13 is dropped. A save would also have added the other settings, so an identical
    // text shows that nothing was written.
    EXPECT_EQ(configText(), "gc_dz=12\nstray line\n");
}

TEST_F(SettingsDialogTest, FailedSaveIsReportedAndKeepsTheDialogOpen) {
    useUnwritableConfig();
    open();
    // Made after open(), so that only what the save prints is counted.
    const PrintedSince output(printed_);
    dialog_->saveSettings();
    // A dialog that had closed itself would be deleted here, so the check after it shows that the
    // dialog is really staying, not just waiting for its deletion.
    deliverDeferredDeletes();
    ASSERT_FALSE(dialog_.isNull());
    EXPECT_TRUE(dialog_->isVisible());
    const std::string printed = output.text();
    // rfind with position 0 can only match at the start, so this tests for a prefix. The count
    // after it requires exactly one line of output.
    EXPECT_EQ(printed.rfind("ERROR: Could not save settings: ", 0), 0u) << printed;
    EXPECT_EQ(std::count(printed.begin(), printed.end(), '\n'), 1) << printed;
    const QLabel* message = dialog_->findChild<QLabel*>("settings_message");
    ASSERT_NE(message, nullptr);
    EXPECT_TRUE(message->isVisible());
    EXPECT_TRUE(message->text().startsWith("Settings not saved:")) << message->text().toStdString();
    EXPECT_TRUE(message->text().contains("missing/config.txt")) << message->text().toStdString();
    dialog_->close();
}

TEST_F(SettingsDialogTest, MenuEntriesOpenTheDialogAndTheAboutBox) {
    resources_.dir = program_dir_.path().string();
    build();
    const QList<QAction*> menus = window_->menuBar()->actions();
    // No profiles are set up in this fixture, so the menu bar has no Profiles menu and index 1 is
    // the menu with the About entry.
    menus[0]->menu()->actions().at(0)->trigger();
    auto* dialog = window_->findChild<SettingsDialog*>();
    ASSERT_NE(dialog, nullptr);
    EXPECT_TRUE(dialog->isVisible());
    // The dialog is application modal, so it is closed before the next window is opened.
    dialog->close();

    // The About box shows the program's icon from the resources.
    testing::writeSolidPng(program_dir_.file("icon.png"), 16, 16, testing::Rgb{200, 20, 20});
    menus[1]->menu()->actions().at(0)->trigger();
    auto* box = window_->findChild<QMessageBox*>();
    ASSERT_NE(box, nullptr);
    EXPECT_EQ(box->windowTitle(), "About");
    EXPECT_FALSE(box->iconPixmap().isNull()) << "the program's icon, not a generic one";
    EXPECT_EQ(box->windowModality(), Qt::ApplicationModal);
    // The box offers neither a minimize nor a maximize button.
    EXPECT_FALSE(box->windowFlags() &
                 (Qt::WindowMinimizeButtonHint | Qt::WindowMaximizeButtonHint));
    EXPECT_EQ(box->text(), launcher::aboutText(""));
    box->close();
}

TEST(AboutBox, NamesVersionLicenceAndDocumentation) {
    // The text is read by line position: the version comes first, the licence fifth and the
    // documentation path last, so an added line has to be reflected here.
    const QStringList lines = launcher::aboutText("/usr/share/doc/ostrel").split('\n');
    ASSERT_EQ(lines.size(), 6);
    EXPECT_EQ(lines[0], QString("Ostrel ") + common::VERSION_LABEL);
    EXPECT_TRUE(lines[4].contains("GPL-3.0-or-later")) << lines[4].toStdString();
    EXPECT_EQ(lines[5], "Documentation: /usr/share/doc/ostrel");
    EXPECT_FALSE(launcher::aboutText("").contains("example"));
}

}  // namespace
}  // namespace ostrel::launcher_tests
