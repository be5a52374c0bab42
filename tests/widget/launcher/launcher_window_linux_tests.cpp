#include <QSerialPort>
#include <QTest>
#include <filesystem>

#include "launcher/port_list.h"
#include "launcher_test_support.h"
#include "support/default_settings.h"
#include "support/pseudo_terminal.h"

// Go on a real port: the adapter is a pseudo-terminal.
namespace ostrel::launcher_tests {
namespace {

using ostrel::testing::PseudoTerminal;

const TestSkin NES_A{"a", "Pad", "nes", {{"Dark", "dark.png"}, {"Light", "light.png"}}};
const TestSkin GAMECUBE{"cube", "Cube", "gamecube", {{"Plain", "plain.png"}}, true};

TEST_F(LauncherTest, GoThatCannotSaveDropsTheOpenedPort) {
    PseudoTerminal pty;
    writeSkin(NES_A);
    useUnwritableConfig();
    build({pty.path()});
    portsMenu()->setEditText(QString::fromStdString(pty.path()));
    const PrintedSince output(printed_);
    window_->goClicked();
    EXPECT_EQ(output.text().rfind("ERROR: Could not save settings: ", 0), 0u) << output.text();
    EXPECT_TRUE(window_->isVisible());
    EXPECT_EQ(handover_.ser, nullptr);
    EXPECT_EQ(handover_.current_skin, nullptr);
    EXPECT_EQ(handover_.current_background, nullptr);
}

TEST_F(LauncherTest, GoOpensPortHandsOverAndSavesTheSelection) {
    PseudoTerminal pty;
    writeSkin(NES_A);
    writeSkin(GAMECUBE);
    writeConfig("show_counters=0\n");
    build({pty.path()});
    typeInto(typesMenu(), "gamecube");
    typeInto(portsMenu(), QString::fromStdString(pty.path()));
    typeInto(typesMenu(), "NES");  // a skin without counters: the box is disabled
    clickRow(backgroundsList(), 1);
    ASSERT_FALSE(showCounters()->isEnabled());

    const PrintedSince output(printed_);
    QTest::mouseClick(goButton(), Qt::LeftButton);
    EXPECT_EQ(output.text(), "");
    EXPECT_FALSE(window_->isVisible());
    ASSERT_NE(handover_.ser, nullptr);
    EXPECT_TRUE(handover_.ser->isOpen());
    EXPECT_EQ(handover_.ser->baudRate(), 115200);
    EXPECT_EQ(handover_.device_name, pty.path());
    ASSERT_EQ(handover_.skins.size(), 2u);
    EXPECT_EQ(handover_.current_skin->name, "Pad");
    EXPECT_EQ(handover_.current_background, &handover_.current_skin->backgrounds[1]);
    EXPECT_FALSE(handover_.show_counters);
    EXPECT_EQ(configText(),
              testing::defaultSettingsText({{"show_counters", 0LL}}) +
                  "type=NES\nport=" + pty.path() +
                  "\nskin=Pad\nskin_dir=a\nbackground=Light\nbackground_image=light.png\n");
}

TEST_F(LauncherTest, GoOptionPressesGoOnceTheSelectionIsRestored) {
    PseudoTerminal pty;
    writeSkin(GAMECUBE);
    writeConfig("type=GameCube\nport=" + pty.path() + "\n");
    build({pty.path()}, true);
    EXPECT_TRUE(window_->isVisible());  // Go waits for the event loop
    EXPECT_TRUE(QTest::qWaitFor([&] { return !window_->isVisible(); }, 5000));
    ASSERT_NE(handover_.current_skin, nullptr);
    EXPECT_EQ(handover_.current_skin->name, "Cube");
    EXPECT_NE(configText().find("type=GameCube\n"), std::string::npos);
}

TEST_F(LauncherTest, ASkinNameWithALineBreakCannotInjectSettings) {
    PseudoTerminal pty;
    writeSkin({"nice", "Nice&#10;show_menu=0", "nes", {{"Dark&#13;&#10;x=1", "dark.png"}}});
    build({pty.path()});
    ASSERT_EQ(window_->getSelectedSkin()->name, "Nice\nshow_menu=0");
    portsMenu()->setEditText(QString::fromStdString(pty.path()));
    window_->goClicked();
    ASSERT_FALSE(window_->isVisible());
    const std::string saved = configText();
    EXPECT_NE(saved.find("\nshow_menu=1\n"), std::string::npos) << saved;
    EXPECT_EQ(saved.find("\nshow_menu=0"), std::string::npos) << saved;
    EXPECT_NE(saved.find("\nskin=Nice show_menu=0\n"), std::string::npos) << saved;
    EXPECT_EQ(saved.find("\nx=1"), std::string::npos) << saved;
    EXPECT_EQ(std::get<long long>(cfg_.load("show_menu")), 1);
    build({pty.path()});  // the next start finds the skin again by its folder
    EXPECT_EQ(window_->getSelectedSkin()->rel_dir, "nice");
}

// A user's copy of a bundled skin, same folder name and same name: each is
// saved so that the next start finds that one, the path label tells them
// apart, and a file of an earlier version (skin_dir relative) restores the
// bundled one as it did.
TEST_F(LauncherTest, SkinOfTheSameFolderAndNameIsRestoredFromItsOwnSkinsFolder) {
    PseudoTerminal pty;
    testing::ProgramDir user_data;
    writeSkin(NES_A);
    user_data.writeSkinPng("a/mine.png", 8, 6);
    user_data.writeSkinXml("a", "  <background name=\"Mine\" image=\"mine.png\"/>", "nes", "Pad");
    const std::string user_dir = user_data.skinPath("a");
    more_skin_roots_ = {user_data.path().string()};
    for (const int row : {1, 0}) {
        SCOPED_TRACE(row);
        writeConfig("type=NES\n");
        build({pty.path()});
        ASSERT_EQ(skinsList()->count(), 2);
        clickRow(skinsList(), row);
        const std::string chosen_dir = window_->getSelectedSkin()->dir;
        typeInto(portsMenu(), QString::fromStdString(pty.path()));
        window_->goClicked();
        ASSERT_NE(handover_.current_skin, nullptr);
        build({pty.path()});
        EXPECT_EQ(window_->getSelectedSkin()->dir, chosen_dir) << configText();
        EXPECT_EQ(pathLabel()->text().toStdString(), row == 1 ? user_dir : "a");
    }
    writeConfig("type=NES\nskin=Pad\nskin_dir=a\nbackground=Dark\n");
    build();
    EXPECT_EQ(window_->getSelectedSkin()->dir, program_dir_.skinPath("a"));
    EXPECT_EQ(selectedTexts(backgroundsList()), std::vector<std::string>{"Dark"});
}

// A device the scan does not list (a Bluetooth port, a by-id link) can be
// typed: it stays through the refreshes, Go opens it, and it is saved.
TEST_F(LauncherTest, ATypedDevicePathStaysAndGoes) {
    PseudoTerminal pty;
    writeSkin(NES_A);
    build({});
    ASSERT_LT(portsMenu()->findText(QString::fromStdString(pty.path())), 0);
    typeInto(portsMenu(), QString::fromStdString(pty.path()));
    window_->refreshPorts();
    EXPECT_EQ(portsMenu()->currentText().toStdString(), pty.path());
    ASSERT_TRUE(goButton()->isEnabled());
    goButton()->setFocus();
    QTest::keyClick(goButton(), Qt::Key_Return);  // Enter on Go goes
    EXPECT_FALSE(window_->isVisible());
    ASSERT_NE(handover_.ser, nullptr);
    EXPECT_EQ(handover_.device_name, pty.path());
    EXPECT_NE(configText().find("\nport=" + pty.path() + "\n"), std::string::npos) << configText();
}

// The saved port is found by the device it leads to: the display text of an
// older version with another description, or a stable link to the device.
TEST_F(LauncherTest, RestoresTheSavedPortByItsDevice) {
    PseudoTerminal pty;
    writeSkin(NES_A);
    const std::string link = program_dir_.file("by-id-adapter");
    std::filesystem::create_symlink(pty.path(), link);
    for (const std::string& saved : {pty.path() + " - An older description", link, pty.path()}) {
        writeConfig("port=" + saved + "\n");
        build({portA(), pty.path()});
        EXPECT_EQ(portsMenu()->currentText().toStdString(), pty.path()) << saved;
        EXPECT_TRUE(goButton()->isEnabled()) << saved;
    }
    // A USB adapter is remembered by its link in /dev/serial/by-id.
    EXPECT_EQ(launcher::stableDeviceName(pty.path(), program_dir_.file("")), link);
    EXPECT_EQ(launcher::stableDeviceName(pty.path(), program_dir_.file("no-such-dir")), pty.path());
}

}  // namespace
}  // namespace ostrel::launcher_tests
