#include <QApplication>
#include <QMenuBar>
#include <QSerialPort>
#include <filesystem>

#include "common/version.h"
#include "launcher/port_list.h"
#include "launcher_test_support.h"
#include "support/default_settings.h"

namespace ostrel::launcher_tests {
namespace {

const TestSkin NES_A{"a", "Pad", "nes", {{"Dark", "dark.png"}, {"Light", "light.png"}}};
const TestSkin NES_B{"b", "Pad", "nes", {{"Dark", "dark.png"}, {"Light", "light.png"}}};
const TestSkin GAMECUBE{"cube", "Cube", "gamecube", {{"Plain", "plain.png"}}, true};

TEST_F(LauncherTest, WindowHasTitleMenusAndFixedSize) {
    build();
    EXPECT_EQ(window_->windowTitle(), QString::fromStdString(common::windowTitle()));
    const QList<QAction*> menus = window_->menuBar()->actions();
    ASSERT_EQ(menus.size(), 2);
    EXPECT_EQ(menus[0]->text(), "Settings");
    EXPECT_EQ(menus[0]->menu()->actions().at(0)->text(), "Edit Settings");
    EXPECT_EQ(menus[1]->text(), "Help");
    EXPECT_EQ(menus[1]->menu()->actions().at(0)->text(), "About");
    EXPECT_EQ(window_->minimumSize(), window_->maximumSize());
    EXPECT_EQ(goButton()->text(), "Go");
    QStringList types;
    for (int i = 0; i < typesMenu()->count(); ++i) types << typesMenu()->itemText(i);
    EXPECT_EQ(types, QStringList({"NES", "SNES", "N64", "GameCube"}));
}

TEST_F(LauncherTest, ShowsTheBrowserSourceAddressOnlyWhenServing) {
    build();
    EXPECT_EQ(window_->findChild<QLabel*>("browser_source_label"), nullptr);
    browser_source_url_ = "http://0.0.0.0:8765/?token=0123abcd";
    build();
    const QLabel* line = child<QLabel>("browser_source_label");
    ASSERT_NE(line, nullptr);
    EXPECT_EQ(line->text(), "Browser source: http://0.0.0.0:8765/?token=0123abcd");
    EXPECT_TRUE(line->isVisible());
}

TEST_F(LauncherTest, StartsOnNesWithFirstSkinAndBackgroundButNoPort) {
    writeSkin(NES_A);
    writeSkin(GAMECUBE);
    build({"/dev/ostrel-test-port"});
    EXPECT_EQ(typesMenu()->currentText(), "NES");
    EXPECT_EQ(skinsList()->count(), 1);
    EXPECT_EQ(selectedTexts(skinsList()), std::vector<std::string>{"Pad"});
    EXPECT_EQ(selectedTexts(backgroundsList()), std::vector<std::string>{"Dark"});
    EXPECT_EQ(pathLabel()->text(), "a");
    EXPECT_EQ(portsMenu()->currentText(), "");
    EXPECT_FALSE(goButton()->isEnabled());
}

// Same-name skins in two folders: the folder tells them apart, and when only
// the folder changed the name finds the first row of that name.
TEST_F(LauncherTest, RestoresSkinInThreePasses) {
    writeSkin(NES_A);
    writeSkin(NES_B);
    writeSkin({"c", "Other", "nes", {{"Dark", "dark.png"}}});
    struct Case {
        std::string saved;
        std::string expected;
    };
    // Listed by name, then folder: Other (c), Pad (a), Pad (b).
    const std::vector<Case> cases = {
        {"skin=Pad\nskin_dir=b\n", "b"},
        {"skin=Pad\nskin_dir=a\n", "a"},
        {"skin=Other\nskin_dir=b\n", "b"},  // folder pass
        {"skin_dir=c\n", "c"},
        {"skin=Pad\nskin_dir=gone\n", "a"},  // name pass: the first row named Pad
        {"skin=Other\n", "c"},
        {"skin=Nobody\nskin_dir=gone\n", "c"},  // the first row
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.saved);
        writeConfig("type=NES\n" + c.saved);
        build();
        const std::string& expected = c.expected;
        ASSERT_NE(window_->getSelectedSkin(), nullptr);
        EXPECT_EQ(window_->getSelectedSkin()->rel_dir, expected);
        EXPECT_EQ(pathLabel()->text().toStdString(), expected);
        EXPECT_EQ(skinsList()->selectedItems().size(), 1);
    }
}

// A background renamed in its skin is found by its image; one with a new
// image by its name; the image pass runs before the name pass.
TEST_F(LauncherTest, RestoresBackgroundInThreePasses) {
    writeSkin({"pad",
               "Pad",
               "snes",
               {{"Dark", "dark.png"}, {"Light", "light.png"}, {"Night", "sub\\night.png"}}});
    const std::vector<std::pair<std::string, std::string>> cases = {
        {"background=Light\nbackground_image=light.png\n", "Light"},
        {"background=Renamed\nbackground_image=light.png\n", "Light"},
        {"background=Light\nbackground_image=new.png\n", "Light"},
        {"background=Dark\nbackground_image=light.png\n", "Light"},
        {"background_image=sub/night.png\n", "Night"},
        {"background=Gone\nbackground_image=gone.png\n", "Dark"},
        {"background=light\n", "Dark"},  // case counts
    };
    for (const auto& [saved, expected] : cases) {
        SCOPED_TRACE(saved);
        writeConfig("type=SNES\nskin=Pad\n" + saved);
        build();
        EXPECT_EQ(selectedTexts(backgroundsList()), std::vector<std::string>{expected});
        ASSERT_NE(window_->getSelectedBackground(), nullptr);
        EXPECT_EQ(window_->getSelectedBackground()->name, expected);
    }
}

TEST_F(LauncherTest, RestoresTypeInAnyCaseAndFallsBackToNes) {
    writeSkin(GAMECUBE);
    const std::vector<std::pair<std::string, std::string>> cases = {
        {"type=gamecube\n", "GameCube"},
        {"type=GAMECUBE\n", "GameCube"},
        {"type=N64\n", "N64"},
        {"type=Dreamcast\n", "NES"},
        {"", "NES"},
    };
    for (const auto& [saved, expected] : cases) {
        SCOPED_TRACE(saved);
        writeConfig(saved);
        build();
        EXPECT_EQ(typesMenu()->currentText().toStdString(), expected);
    }
    EXPECT_EQ(skinsList()->count(), 0);
}

TEST_F(LauncherTest, RestoresSavedPortOnlyWhenListed) {
    writeSkin(NES_A);
    writeConfig("port=" + portB() + "\n");
    build({portA(), portB()});
    EXPECT_EQ(portsMenu()->currentText().toStdString(), portB());
    EXPECT_TRUE(goButton()->isEnabled());

    writeConfig("port=/dev/ostrel-gone\n");
    build({portA()});
    EXPECT_EQ(portsMenu()->currentText(), "");
    EXPECT_FALSE(goButton()->isEnabled());
}

TEST_F(LauncherTest, GoNeedsPortSkinAndBackground) {
    writeSkin(NES_A);
    writeSkin({"empty", "Empty", "snes", {}});
    writeConfig("port=" + portA() + "\n");
    build({portA()});
    EXPECT_TRUE(goButton()->isEnabled());

    typeInto(portsMenu(), "");
    EXPECT_FALSE(goButton()->isEnabled());
    typeInto(portsMenu(), QString::fromStdString(portA()));
    EXPECT_TRUE(goButton()->isEnabled());

    typeInto(typesMenu(), "SNES");  // a skin without backgrounds
    EXPECT_EQ(selectedTexts(skinsList()), std::vector<std::string>{"Empty"});
    EXPECT_EQ(backgroundsList()->count(), 0);
    EXPECT_FALSE(goButton()->isEnabled());

    typeInto(typesMenu(), "N64");  // no skin of the type
    EXPECT_EQ(skinsList()->count(), 0);
    EXPECT_EQ(pathLabel()->text(), "");
    EXPECT_FALSE(showCounters()->isEnabled());
    EXPECT_FALSE(goButton()->isEnabled());
}

TEST_F(LauncherTest, TypedControllerTypeListsItsSkinsInAnyCase) {
    writeSkin(NES_A);
    writeSkin(GAMECUBE);
    build();
    typeInto(typesMenu(), "gamecube");
    EXPECT_EQ(typesMenu()->currentText(), "gamecube");  // kept as typed, not completed
    EXPECT_EQ(selectedTexts(skinsList()), std::vector<std::string>{"Cube"});
    EXPECT_EQ(selectedTexts(backgroundsList()), std::vector<std::string>{"Plain"});
    EXPECT_EQ(typesMenu()->count(), 4);  // typing adds no entry
}

// Clicking a skin refills the backgrounds, also when it is the selected one;
// the program's own changes do not count as the user's.
TEST_F(LauncherTest, UserSelectionRunsTheHandlers) {
    writeSkin(NES_A);
    writeSkin({"z", "Zed", "nes", {{"Blue", "blue.png"}}});
    build();
    const int zed_row = skinsList()->row(skinsList()->findItems("Zed", Qt::MatchExactly).first());
    const int pad_row = 1 - zed_row;

    clickRow(skinsList(), zed_row);
    EXPECT_EQ(pathLabel()->text(), "z");
    EXPECT_EQ(selectedTexts(backgroundsList()), std::vector<std::string>{"Blue"});

    clickRow(skinsList(), pad_row);
    clickRow(backgroundsList(), 1);
    EXPECT_EQ(selectedTexts(backgroundsList()), std::vector<std::string>{"Light"});
    EXPECT_EQ(window_->getSelectedBackground()->name, "Light");
    clickRow(skinsList(), pad_row);  // the same skin again
    EXPECT_EQ(selectedTexts(backgroundsList()), std::vector<std::string>{"Dark"});

    // The keyboard moves the selection as a user act too.
    skinsList()->setFocus();
    QTest::keyClick(skinsList(), pad_row == 0 ? Qt::Key_Down : Qt::Key_Up);
    EXPECT_EQ(pathLabel()->text(), "z");

    // A selection made by the program is not the user's: no handler runs.
    skinsList()->setCurrentRow(pad_row);
    EXPECT_EQ(pathLabel()->text(), "z");
    EXPECT_EQ(selectedTexts(backgroundsList()), std::vector<std::string>{"Blue"});
    skinsList()->setCurrentRow(zed_row);

    // Selecting in the other list keeps this list's selection.
    clickRow(backgroundsList(), 0);
    EXPECT_EQ(selectedTexts(skinsList()), std::vector<std::string>{"Zed"});
}

TEST_F(LauncherTest, ShowCountersFollowsSettingAndSkin) {
    writeSkin(NES_A);
    writeSkin(GAMECUBE);
    writeConfig("show_counters=0\ntype=GameCube\n");
    build();
    EXPECT_FALSE(showCounters()->isChecked());
    EXPECT_TRUE(showCounters()->isEnabled());  // the skin has a counter
    typeInto(typesMenu(), "NES");
    EXPECT_FALSE(showCounters()->isEnabled());

    writeConfig("");
    build();
    EXPECT_TRUE(showCounters()->isChecked());  // the default is 1

    writeConfig("show_counters=2\n");
    build();
    EXPECT_TRUE(showCounters()->isChecked()) << "a switch is on for any value but 0";
}

TEST_F(LauncherTest, PortRefreshReportsNewPortsOnceAndClearsUnknownText) {
    debug_lines_ = true;
    writeSkin(NES_A);
    {
        const PrintedSince output(printed_);
        build({portA()});
        EXPECT_NE(output.text().find("Detected device: " + portA() + "\n"), std::string::npos);
    }
    {
        const PrintedSince output(printed_);
        window_->refreshPorts();
        EXPECT_EQ(output.text(), "");  // the same ports: no lines
    }
    typeInto(portsMenu(), QString::fromStdString(portA()));
    window_->refreshPorts();
    EXPECT_EQ(portsMenu()->currentText().toStdString(), portA());  // still listed: kept
    EXPECT_TRUE(goButton()->isEnabled());

    typeInto(portsMenu(), "/dev/typed-by-hand");
    EXPECT_TRUE(goButton()->isEnabled());
    // The timer's next refresh clears it.
    EXPECT_TRUE(QTest::qWaitFor([&] { return portsMenu()->currentText().isEmpty(); }, 3000));
    EXPECT_FALSE(goButton()->isEnabled());
}

// Every Go that cannot go through is reported and leaves the launcher as it
// was: open, nothing handed over, nothing saved.
TEST_F(LauncherTest, FailedGoLeavesLauncherOpen) {
    writeSkin(NES_A);
    const std::string not_a_port = program_dir_.write("not-a-port", "");
    writeConfig("port=" + not_a_port + "\n");
    build({not_a_port});
    ASSERT_TRUE(goButton()->isEnabled());
    const std::string before = configText();
    {
        const PrintedSince output(printed_);
        window_->goClicked();
        EXPECT_FALSE(output.text().empty());
        EXPECT_EQ(output.text().find("ERROR: No such device"), std::string::npos);
    }
    {
        const PrintedSince output(printed_);
        typeInto(portsMenu(), "/dev/typed-by-hand");
        QTest::mouseClick(goButton(), Qt::LeftButton);
        EXPECT_EQ(output.text(),
                  "ERROR: No such device: /dev/typed-by-hand. Choose the adapter's port from the "
                  "list.\n");
    }
    EXPECT_TRUE(window_->isVisible());
    EXPECT_EQ(handover_.ser, nullptr);
    EXPECT_EQ(handover_.current_skin, nullptr);
    EXPECT_EQ(handover_.current_background, nullptr);
    EXPECT_EQ(configText(), before);
}

TEST_F(LauncherTest, GoOptionThatFailsLeavesLauncherOpen) {
    writeSkin(GAMECUBE);
    writeConfig("type=GameCube\nport=/nonexistent/ostrel-port\n");
    const PrintedSince output(printed_);
    build({"/nonexistent/ostrel-port"}, true);
    ASSERT_TRUE(QTest::qWaitFor([&] { return !output.text().empty(); }, 5000));
    EXPECT_TRUE(window_->isVisible());
    EXPECT_EQ(handover_.current_skin, nullptr);
}

// An installed copy lists the bundled skins, then the user's own.
TEST_F(LauncherTest, UserSkinsAreListedAfterTheBundledOnes) {
    testing::ProgramDir user_data;
    user_data.writeSkinPng("mine/bg.png", 8, 6);
    user_data.writeSkinXml("mine", "  <background name=\"Mine\" image=\"bg.png\"/>", "nes", "Mine");
    writeSkin(NES_A);
    more_skin_roots_ = {user_data.path().string()};
    build();
    ASSERT_EQ(skinsList()->count(), 2);
    EXPECT_EQ(skinsList()->item(0)->text(), "Pad");
    EXPECT_EQ(skinsList()->item(1)->text(), "Mine");
}

// Buttons other than the left one select nothing: a selection they made
// would skip the handler, and Go would pair the new skin with the old
// skin's background.
TEST_F(LauncherTest, OtherMouseButtonsSelectNothing) {
    writeSkin(NES_A);
    writeSkin({"z", "Zed", "nes", {{"Blue", "blue.png"}}});
    build();
    const std::vector<std::string> skin_before = selectedTexts(skinsList());
    const int other_row = skinsList()->currentRow() == 0 ? 1 : 0;
    const QRect rect = skinsList()->visualItemRect(skinsList()->item(other_row));
    for (const Qt::MouseButton button : {Qt::RightButton, Qt::MiddleButton}) {
        QTest::mouseClick(skinsList()->viewport(), button, {}, rect.center());
        QTest::mouseDClick(skinsList()->viewport(), button, {}, rect.center());
        EXPECT_EQ(selectedTexts(skinsList()), skin_before) << button;
        const QRect background = backgroundsList()->visualItemRect(backgroundsList()->item(0));
        QTest::mouseClick(backgroundsList()->viewport(), button, {}, background.center());
    }
    EXPECT_EQ(window_->getSelectedBackground(), &window_->getSelectedSkin()->backgrounds[0]);
    EXPECT_EQ(pathLabel()->text().toStdString(), window_->getSelectedSkin()->rel_dir);
}

// Exactly one row stays selected whatever the user clicks, and Go follows.
TEST_F(LauncherTest, TheListsNeverLoseTheirSelection) {
    writeSkin(NES_A);
    build({program_dir_.write("port", "")});
    portsMenu()->setCurrentIndex(0);
    ASSERT_TRUE(goButton()->isEnabled());
    for (QListWidget* list : {skinsList(), backgroundsList()}) {
        const std::vector<std::string> before = selectedTexts(list);
        ASSERT_EQ(before.size(), 1u);
        const QPoint below_rows(5, list->viewport()->height() - 3);
        ASSERT_EQ(list->itemAt(below_rows), nullptr);
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, below_rows);
        ASSERT_EQ(selectedTexts(list), before);
        const QRect selected = list->visualItemRect(list->selectedItems().first());
        QTest::mouseClick(list->viewport(), Qt::LeftButton, Qt::ControlModifier, selected.center());
        EXPECT_EQ(selectedTexts(list), before);
        list->setFocus();
        QTest::keyClick(list, Qt::Key_Space, Qt::ControlModifier);
        EXPECT_EQ(selectedTexts(list), before);
        EXPECT_TRUE(goButton()->isEnabled());
    }
    // Should a selection go by other means, Go goes with it.
    backgroundsList()->clearSelection();
    EXPECT_FALSE(goButton()->isEnabled());
}

// A --port path is listed only while it exists, as a scanned port is.
TEST_F(LauncherTest, APortGivenOnTheCommandLineIsListedWhileItExists) {
    writeSkin(NES_A);
    const std::string port = program_dir_.file("adapter");
    const std::string missing = program_dir_.file("never-there");
    const auto listed = [&](const std::string& path) {
        return portsMenu()->findText(QString::fromStdString(path)) >= 0;
    };
    build({port, missing});
    EXPECT_FALSE(listed(port));
    EXPECT_FALSE(listed(missing));
    program_dir_.write("adapter", "");
    window_->refreshPorts();
    EXPECT_TRUE(listed(port));
    EXPECT_FALSE(listed(missing));
    std::filesystem::remove(port);
    window_->refreshPorts();
    EXPECT_FALSE(listed(port));
}

// Skins are listed by name, whatever order their folders load in: a skin
// before its 2x twin. A first start picks the first whose window fits on the
// screen; a saved choice stays.
TEST_F(LauncherTest, ListsSkinsByNameAndFirstPicksOneThatFits) {
    writeSkin({"c-zed", "Zed", "nes", {{"Blue", "blue.png"}}});
    program_dir_.writeSkinPng("a-big/huge.png", 3000, 2000);
    program_dir_.writeSkinXml("a-big", "  <background name=\"Huge\" image=\"huge.png\"/>", "nes",
                              "Pad");
    writeSkin({"b-twin", "Pad 2x", "nes", {{"Dark", "dark.png"}}});
    build();
    std::vector<std::string> listed;
    for (int row = 0; row < skinsList()->count(); ++row) {
        listed.push_back(skinsList()->item(row)->text().toStdString());
    }
    EXPECT_EQ(listed, (std::vector<std::string>{"Pad", "Pad 2x", "Zed"}));
    EXPECT_EQ(selectedTexts(skinsList()), std::vector<std::string>{"Pad 2x"})
        << "Pad's 3000 x 2000 background does not fit the screen";

    writeConfig("skin=Pad\nskin_dir=a-big\n");
    build();
    EXPECT_EQ(selectedTexts(skinsList()), std::vector<std::string>{"Pad"});
}

// From the keyboard alone: Tab goes through the controls as they read, and
// ends on Go.
TEST_F(LauncherTest, TabReachesEveryControlInReadingOrder) {
    writeSkin({"a", "Pad", "nes", {{"Dark", "dark.png"}}, true});  // counters: the box is enabled
    writeConfig("port=" + portA() + "\n");                         // and Go is
    build({portA()});
    QApplication::setActiveWindow(window_.get());
    portsMenu()->setFocus();
    const std::vector<QWidget*> expected = {typesMenu(), skinsList(), backgroundsList(),
                                            showCounters(), goButton()};
    for (QWidget* next : expected) {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        QWidget* focused = QApplication::focusWidget();
        EXPECT_TRUE(focused == next || next->isAncestorOf(focused))
            << next->objectName().toStdString() << " expected, "
            << (focused ? focused->objectName().toStdString() : "nothing") << " has the focus";
    }
}

}  // namespace
}  // namespace ostrel::launcher_tests
