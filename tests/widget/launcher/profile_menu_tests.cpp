/*
 * Checks how the launcher window works with profiles and with ports that another copy of the
 * program holds. The profile tests lay out a profiles folder and a small shell script first, then
 * build the window and drive its Profiles menu. The script stands where the program would be, so
 * choosing or making a profile leaves the new copy's arguments in a file that the test reads back.
 * The port test has no profile of its own: it claims a port in the shared claims folder as if it
 * were another copy, and follows the mark, the refusal and the release.
 */
#include <sys/stat.h>

#include <QMenu>
#include <QMenuBar>
#include <filesystem>

#include "common/version.h"
#include "launcher_test_support.h"
#include "link/port_claims.h"
#include "support/pseudo_terminal.h"
#include "support/qt_wait.h"

namespace ostrel::launcher_tests {
namespace {

using ostrel::testing::PseudoTerminal;

namespace fs = std::filesystem;

const TestSkin GAMECUBE{"cube", "Cube", "gamecube", {{"Plain", "plain.png"}}, true};

// A stand-in for the program that writes the arguments it was started with,
// one a line, so that the test sees exactly what a new copy would get.
class ProfileLauncherTest : public LauncherTest {
protected:
    void SetUp() override {
        // The script writes under a temporary name and then renames it, so the .out file appears
        // only once it is complete and a reader that waits for it cannot catch half the arguments.
        const std::string script =
            program_dir_.write("record-arguments",
                               "#!/bin/sh\nprintf '%s\\n' \"$@\" > \"$0.out.tmp\"\n"
                               "mv \"$0.out.tmp\" \"$0.out\"\n");
        ::chmod(script.c_str(), 0755);
        profiles_.profiles_folder = program_dir_.file("profiles");
        profiles_.current = "P1";
        profiles_.current_config = program_dir_.file("profiles/P1/config.txt");
        profiles_.program_path = script;
        // The second port holds a space so that the tests notice a path being split: it has to
        // arrive as one argument, on one line.
        profiles_.extra_ports = {"/dev/pts/77", "/tmp/with space"};
    }

    // The new copy is a separate process and may still be running when the click returns, hence
    // the wait for the renamed file before reading.
    std::string startedWith() const {
        const std::string path = profiles_.program_path + ".out";
        testing::waitUntil([&] { return fs::exists(path); });
        return testing::readFile(path);
    }

    QMenu* profilesMenu() const { return child<QMenu>("profiles_menu"); }

    // Looks through the entries the menu holds at this moment, so emit aboutToShow first if
    // folders have changed.
    QAction* action(const QString& text) const {
        for (QAction* action : profilesMenu()->actions()) {
            if (action->text() == text) return action;
        }
        ADD_FAILURE() << "no entry " << text.toStdString();
        return nullptr;
    }
};

TEST_F(ProfileLauncherTest, TheTitleAndMenuNameTheOpenProfile) {
    program_dir_.write("profiles/P1/config.txt", "");
    program_dir_.write("profiles/zed/config.txt", "");
    build();
    EXPECT_EQ(window_->windowTitle(), QString::fromStdString(common::windowTitle("P1")));
    QStringList menus;
    for (QAction* menu : window_->menuBar()->actions()) menus << menu->text();
    EXPECT_EQ(menus, QStringList({"Settings", "Profiles", "Help"}));

    fs::create_directories(program_dir_.file("profiles/P2"));  // made after start-up
    // Emitting the signal refreshes the entries without putting a popup on screen. P2 is only an
    // empty folder, which is enough for it to be listed.
    emit profilesMenu()->aboutToShow();
    QStringList entries;
    for (QAction* entry : profilesMenu()->actions()) entries << entry->text();
    EXPECT_EQ(entries, QStringList({"P1", "P2", "zed", "", "New profile…"}));
    // The open profile is ticked but disabled, so it cannot be chosen a second time.
    EXPECT_TRUE(action("P1")->isChecked());
    EXPECT_FALSE(action("P1")->isEnabled());
    EXPECT_TRUE(action("P2")->isEnabled());
}

TEST_F(ProfileLauncherTest, ChoosingAProfileStartsACopyWithItAndThePorts) {
    fs::create_directories(program_dir_.file("profiles/P2"));
    build();
    emit profilesMenu()->aboutToShow();
    action("P2")->trigger();
    EXPECT_EQ(startedWith(), "--profile=P2\n--port=/dev/pts/77\n--port=/tmp/with space\n");
    EXPECT_TRUE(window_->isVisible());  // the current window stays as it is
}

TEST_F(ProfileLauncherTest, ANewProfileCopiesTheSettingsOrSaysWhyNot) {
    program_dir_.write("profiles/P1/config.txt", "port=/dev/ttyUSB0\ndisplay_delay_ms=80\n");
    build();
    auto& menu = *profilesMenu()->findChild<launcher::ProfileMenu*>();
    const QLabel* status = child<QLabel>("go_status");

    // "../out" would land beside the profiles folder instead of in it, and P1 already exists. Both
    // have to fail with a visible message.
    for (const char* bad : {"../out", "P1"}) {
        const PrintedSince output(printed_);
        EXPECT_FALSE(menu.createAndOpen(bad));
        EXPECT_TRUE(status->isVisible());
        EXPECT_NE(status->text().indexOf("Could not make the profile"), -1) << bad;
    }
    EXPECT_FALSE(fs::exists(program_dir_.file("out")));

    EXPECT_TRUE(menu.createAndOpen("P2"));
    EXPECT_EQ(startedWith(), "--profile=P2\n--port=/dev/pts/77\n--port=/tmp/with space\n");
    EXPECT_EQ(testing::readFile(program_dir_.file("profiles/P2/config.txt")),
              "port=/dev/ttyUSB0\ndisplay_delay_ms=80\n");
}

// A port that another copy reads is marked with that copy's profile, stays
// chosen while the mark comes and goes, and Go on it says who has it.
TEST_F(LauncherTest, PortsInUseByAnotherCopyAreMarkedAndRefused) {
    PseudoTerminal pty;
    writeSkin(GAMECUBE);
    writeConfig("type=GameCube\nport=" + pty.path() + "\n");
    // Set before build(), so that the window and the claims object below work on the same folder.
    port_claims_folder_ = program_dir_.file("claims");
    const link::PortClaims claims{port_claims_folder_};
    build({pty.path()});
    EXPECT_EQ(portsMenu()->currentText().toStdString(), pty.path());

    // Held in an optional so that the test can give the port up later with reset(), as a copy that
    // ends would.
    std::optional<link::ClaimResult> other = claims.claim(pty.path(), "P2");
    ASSERT_TRUE(other->claim.held());
    window_->refreshPorts();
    const std::string marked = pty.path() + " (in use by Ostrel, profile P2)";
    EXPECT_NE(portsMenu()->findText(QString::fromStdString(marked)), -1);
    // The entry's text has changed, yet it is still the chosen one, so the choice follows the port
    // and not the text.
    EXPECT_EQ(portsMenu()->currentText().toStdString(), marked);

    const PrintedSince output(printed_);
    QTest::mouseClick(goButton(), Qt::LeftButton);
    EXPECT_TRUE(window_->isVisible());
    EXPECT_EQ(handover_.ser, nullptr);
    EXPECT_NE(output.text().find(pty.path() + " is in use by Ostrel, profile P2."),
              std::string::npos)
        << output.text();

    other.reset();
    window_->refreshPorts();
    EXPECT_EQ(portsMenu()->currentText().toStdString(), pty.path());
    QTest::mouseClick(goButton(), Qt::LeftButton);
    ASSERT_NE(handover_.ser, nullptr);
    EXPECT_TRUE(handover_.port_claim.held());
    EXPECT_EQ(claims.holderOf(pty.path()), "");  // this copy has no profile
    // The file gets the bare path, never the text with the mark, or the next start would look for
    // a port of that name.
    EXPECT_NE(configText().find("port=" + pty.path() + "\n"), std::string::npos);
}

}  // namespace
}  // namespace ostrel::launcher_tests
