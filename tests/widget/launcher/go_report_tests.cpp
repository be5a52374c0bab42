#include <grp.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>

#include <QSerialPort>
#include <filesystem>

#include "launcher/selection_list.h"
#include "launcher_test_support.h"
#include "support/normal_user.h"
#include "support/pseudo_terminal.h"

// Every failure of Go shows in the launcher itself, in the status line under
// Go, with the same text as the console line: what went wrong, on which
// port or file, and what to do.
namespace ostrel::launcher_tests {
namespace {

using ostrel::testing::PseudoTerminal;

const TestSkin NES_A{"a", "Pad", "nes", {{"Dark", "dark.png"}}};

class GoReportTest : public LauncherTest {
protected:
    void SetUp() override { writeSkin(NES_A); }

    QLabel* goStatus() const { return child<QLabel>("go_status"); }

    // Presses Go on `port` and returns the status line, checking that the
    // console printed it too and that Go went nowhere.
    std::string goOn(const std::string& port) {
        portsMenu()->setEditText(QString::fromStdString(port));
        const PrintedSince output(printed_);
        window_->goClicked();
        EXPECT_TRUE(window_->isVisible());
        EXPECT_EQ(handover_.ser, nullptr);
        EXPECT_TRUE(goStatus()->isVisible());
        const std::string status = goStatus()->text().toStdString();
        EXPECT_EQ(output.text(), "ERROR: " + status + "\n");
        return status;
    }

    static void expectContains(const std::string& text, const std::string& part) {
        EXPECT_NE(text.find(part), std::string::npos) << "\"" << part << "\" not in: " << text;
    }
};

TEST_F(GoReportTest, ADeviceThatIsGoneOrNoSerialDeviceSaysSo) {
    auto pty = std::make_unique<PseudoTerminal>();
    const std::string gone = pty->path();
    const std::string plain_file = program_dir_.write("not-a-port", "");
    build({gone, plain_file, "/dev/null"});
    EXPECT_FALSE(goStatus()->isVisible());
    pty.reset();  // unplugged between the last refresh and Go

    const std::string status = goOn(gone);
    expectContains(status, gone + " is gone");
    expectContains(status, "Plug the adapter in");
    for (const std::string& path : {plain_file, std::string("/dev/null")}) {
        SCOPED_TRACE(path);
        const std::string not_serial = goOn(path);
        expectContains(not_serial, path + " is not a serial device");
        EXPECT_EQ(not_serial.find("ioctl"), std::string::npos) << not_serial;
    }
    typeInto(portsMenu(), "/dev/typed-by-hand");
    QTest::mouseClick(goButton(), Qt::LeftButton);
    expectContains(goStatus()->text().toStdString(), "No such device: /dev/typed-by-hand");
}

// The serial library reports a port that another program holds as a
// permission error; the launcher says what it is, and who holds it.
TEST_F(GoReportTest, APortInUseNamesTheProgramThatHoldsIt) {
    PseudoTerminal pty;
    int ready[2];
    ASSERT_EQ(pipe(ready), 0);
    const pid_t holder = fork();
    ASSERT_GE(holder, 0);
    if (holder == 0) {
        const int fd = ::open(pty.path().c_str(), O_RDONLY | O_NOCTTY);
        [[maybe_unused]] const ssize_t told = ::write(ready[1], fd >= 0 ? "y" : "n", 1);
        ::pause();
        ::_exit(0);
    }
    char opened = 0;
    ASSERT_EQ(::read(ready[0], &opened, 1), 1);
    ::close(ready[0]);
    ::close(ready[1]);
    ASSERT_EQ(opened, 'y');
    QSerialPort other;  // takes the library's lock on the port, as another Ostrel would
    other.setPortName(QString::fromStdString(pty.path()));
    ASSERT_TRUE(other.open(QIODevice::ReadOnly));

    build({pty.path()});
    const std::string status = goOn(pty.path());
    ::kill(holder, SIGKILL);
    ::waitpid(holder, nullptr, 0);
    expectContains(status, pty.path() + " is in use by another program");
    expectContains(status, "process " + std::to_string(holder));
    EXPECT_EQ(status.find("ermission"), std::string::npos) << status;
}

TEST_F(GoReportTest, PermissionDeniedNamesTheGroupAndTheCommand) {
    PseudoTerminal pty;
    const struct group* dialout = getgrnam("dialout");
    ASSERT_NE(dialout, nullptr);
    ASSERT_EQ(chown(pty.path().c_str(), 0, dialout->gr_gid), 0);
    ASSERT_EQ(chmod(pty.path().c_str(), 0660), 0);
    build({pty.path()});
    std::string status;
    {
        testing::AsNormalUser user;
        ASSERT_TRUE(user.active());
        status = goOn(pty.path());
    }
    expectContains(status, "Permission denied for " + pty.path());
    expectContains(status, "\"dialout\"");
    expectContains(status, "sudo usermod -aG dialout \"$USER\"");
}

// A device the user cannot join a group for (owned by root alone, or by a
// group that grants far more than serial ports) is never answered with
// "join root": the advice names the owner and a udev rule instead.
TEST_F(GoReportTest, PermissionDeniedNeverAdvisesAPrivilegedGroup) {
    struct Case {
        const char* group;
        mode_t mode;
    };
    for (const Case& c :
         {Case{"root", 0600}, Case{"root", 0660}, Case{"disk", 0660}, Case{"dialout", 0600}}) {
        PseudoTerminal pty;
        const struct group* group = getgrnam(c.group);
        ASSERT_NE(group, nullptr) << c.group;
        ASSERT_EQ(chown(pty.path().c_str(), 0, group->gr_gid), 0);
        ASSERT_EQ(chmod(pty.path().c_str(), c.mode), 0);
        build({pty.path()});
        std::string status;
        {
            testing::AsNormalUser user;
            ASSERT_TRUE(user.active());
            status = goOn(pty.path());
        }
        SCOPED_TRACE(std::string(c.group) + " " + std::to_string(c.mode));
        expectContains(status, "Permission denied for " + pty.path());
        expectContains(status,
                       "belongs to user \"root\" and group \"" + std::string(c.group) + "\"");
        expectContains(status, "udev rule");
        for (const char* privileged : {"-aG root", "-aG sudo", "-aG disk", "-aG wheel"}) {
            EXPECT_EQ(status.find(privileged), std::string::npos) << status;
        }
    }
}

TEST_F(GoReportTest, SettingsThatCannotBeSavedNameTheFile) {
    PseudoTerminal pty;
    useUnwritableConfig();
    build({pty.path()});
    const std::string status = goOn(pty.path());
    expectContains(status, "Could not save settings: ");
    expectContains(status, program_dir_.file("missing/config.txt"));
}

// --go that cannot go says why, in the launcher and on the console.
TEST_F(GoReportTest, GoOptionThatCannotGoSaysWhy) {
    struct Case {
        std::string config;
        std::string why;
    };
    const std::vector<Case> cases = {
        {"", "Cannot go: no port was saved."},
        {"port=/nonexistent/ostrel-port\n",
         "Cannot go: the saved port /nonexistent/ostrel-port is not there."},
        {"type=N64\nport=" + program_dir_.write("port", "") + "\n",
         "Cannot go: there is no skin for N64."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.config);
        writeConfig(c.config);
        const PrintedSince output(printed_);
        build({program_dir_.file("port")}, true);
        EXPECT_TRUE(QTest::qWaitFor([&] { return goStatus()->isVisible(); }, 2000));
        expectContains(goStatus()->text().toStdString(), c.why);
        expectContains(output.text(), "ERROR: " + c.why);
        EXPECT_TRUE(window_->isVisible());
    }
}

TEST_F(LauncherTest, AnEmptyOrMissingSkinsFolderSaysWhereItLooked) {
    for (const bool folder_exists : {false, true}) {
        if (folder_exists) std::filesystem::create_directories(program_dir_.skins());
        const PrintedSince output(printed_);
        build();
        const std::string message = "No skins found in " + program_dir_.skins();
        auto* list = dynamic_cast<launcher::SelectionList*>(skinsList());
        ASSERT_NE(list, nullptr);
        EXPECT_EQ(list->placeholderText().toStdString(), message);
        EXPECT_EQ(output.text(), "WARNING: " + message + "\n");
        // The text is drawn in the list: the empty list's picture has ink.
        const QImage picture = list->viewport()->grab().toImage();
        const QRgb blank = picture.pixel(1, 1);
        bool ink = false;
        for (int y = 0; y < picture.height() && !ink; ++y) {
            for (int x = 0; x < picture.width() && !ink; ++x) ink = picture.pixel(x, y) != blank;
        }
        EXPECT_TRUE(ink);
    }
}

}  // namespace
}  // namespace ostrel::launcher_tests
