/*
 * Runs the built program in a scratch directory and judges it from outside: by window titles,
 * screenshots, exit statuses, output files and the settings left on disk. A typical test writes
 * its input files, starts the processes, polls for a window, asks it to close and waits for the
 * exit before it reads the final settings. The fixture supplies the paths that tie these steps
 * together. Processes are held by local objects, so a failed assertion that leaves a test early
 * still ends them.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <memory>
#include <regex>
#include <string>
#include <thread>

#include "child_process.h"
#include "common/version.h"
#include "support/default_settings.h"
#include "support/png.h"
#include "support/skin_files.h"
#include "support/temp_dir.h"
#include "x11_windows.h"

// The whole program as a user runs it: its own copy in a directory of its
// own, a real X server, and the adapter simulator on a pseudo-terminal.
namespace ostrel::e2e {
namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;

// The closing `$` keeps this from matching a display window, whose title goes on with " - " and
// the port.
const std::string LAUNCHER_TITLE = "^" + common::windowTitle() + "$";
const std::string DISPLAY_TITLE = "^" + common::windowTitle() + " - ";
constexpr auto WINDOW_TIMEOUT = 30s;  // generous: sanitizer builds start slowly

using ostrel::testing::Rgb;

// The three colours differ clearly, and PNG is lossless, so pixels can be compared exactly.
const Rgb BACKGROUND{20, 20, 80};
const Rgb BUTTON_A{0, 200, 0};
const Rgb BUTTON_B{200, 0, 0};

// GameCube: "a" (bit 7) held, sticks centred (128), triggers released.
const std::string PACKET_A_HELD = "0000000100000000" + std::string("10000000") + "10000000" +
                                  "10000000" + "10000000" + std::string(16, '0');

// Serves both as input and as the expected end of the saved settings file, so the order and
// spelling of the lines matter in both roles.
const std::string SAVED_SELECTION_KEYS =
    "type=GameCube\nport={PORT}\nskin=Test Cube\nskin_dir=cube\n"
    "background=Plain\nbackground_image=plain.png\n";

// `text` is a copy, so the shared constant keeps its placeholder, which is 6 characters long. A
// text without it makes replace throw std::out_of_range, since find then returns npos.
std::string withPort(std::string text, const std::string& port) {
    return text.replace(text.find("{PORT}"), 6, port);
}

class ProgramRun : public ::testing::Test {
protected:
    void SetUp() override {
        const char* runtime = std::getenv("OSTREL_TEST_RUNTIME_DIR");
        // A fatal failure in SetUp makes googletest skip the test body, so no test runs with an
        // empty runtime folder.
        ASSERT_NE(runtime, nullptr);
        runtime_dir_ = runtime;
        for (const char* file : {"ostrel", "font.ttf", "icon.ico", "icon.png"}) {
            fs::copy_file(runtime_dir_ / file, dir_.path() / file);
        }
        // Sets the copy's mode to 0700, executable whatever the source file's mode was.
        fs::permissions(program(), fs::perms::owner_all);
        writeSkin();
    }

    std::string program() const { return dir_.file("ostrel"); }
    std::string configPath() const { return dir_.file("config.txt"); }
    std::string adapterLink() const { return dir_.file("adapter"); }
    // Reads the file anew on each call, so tests can poll it while the program writes. It covers
    // only runs started under the default name; others have files of their own.
    std::string output() const { return testing::readFile(dir_.file("ostrel.out")); }
    std::string errors() const { return testing::readFile(dir_.file("ostrel.err")); }

    void writeSkin() const {
        // The background's size is also the display window's expected size, 160x120, which the
        // tests look for in the title and in the screenshot.
        dir_.writeSkinPng("cube/plain.png", 160, 120, BACKGROUND);
        dir_.writeSkinPng("cube/a.png", 24, 24, BUTTON_A);
        dir_.writeSkinPng("cube/b.png", 24, 24, BUTTON_B);
        dir_.writeSkinXml("cube",
                          "  <background name=\"Plain\" image=\"plain.png\"/>\n"
                          "  <button name=\"a\" image=\"a.png\" x=\"20\" y=\"20\"/>\n"
                          "  <button name=\"b\" image=\"b.png\" x=\"100\" y=\"20\"/>",
                          "gamecube", "Test Cube");
    }

    // The program on the test's X server: the platform variables of the test
    // environment would send it to the offscreen drivers.
    // Its own runtime folder, so that the ports claimed are the test's alone.
    std::unique_ptr<ChildProcess> startProgram(const std::vector<std::string>& args,
                                               const std::string& name = "ostrel") const {
        std::vector<std::string> argv = {program()};
        argv.insert(argv.end(), args.begin(), args.end());
        fs::create_directories(dir_.file("runtime"));
        // The XDG rules ask for a runtime folder that only its owner can enter.
        fs::permissions(dir_.file("runtime"), fs::perms::owner_all);
        std::vector<std::string> env = environmentWithout({"QT_QPA_PLATFORM", "SDL_VIDEODRIVER"});
        env.push_back("XDG_RUNTIME_DIR=" + dir_.file("runtime"));
        // Output files are truncated when a process starts, so programs running at once need
        // different names.
        return std::make_unique<ChildProcess>(argv, env, dir_.file(name + ".out"),
                                              dir_.file(name + ".err"));
    }

    // The simulator holding "a" on a GameCube controller, linked at `link`.
    std::unique_ptr<ChildProcess> startAdapter(const std::string& link = "adapter") const {
        // A second adapter writes the same text again, so sharing this file does no harm.
        dir_.write("packets.txt", PACKET_A_HELD + "\n");
        const std::string path = dir_.file(link);
        auto adapter = std::make_unique<ChildProcess>(
            std::vector<std::string>{(runtime_dir_ / "ostrel-adapter-sim").string(), "--link", path,
                                     "--console", "gamecube", "--play", dir_.file("packets.txt"),
                                     "--loop"},
            environmentWithout({}), dir_.file(link + ".out"), dir_.file(link + ".err"));
        // The link must exist before a program is started with --go, because that opens the port
        // without waiting for a user.
        const auto deadline = std::chrono::steady_clock::now() + 10s;
        while (!fs::exists(path) && std::chrono::steady_clock::now() < deadline) {
            std::this_thread::sleep_for(50ms);
        }
        // EXPECT rather than ASSERT, since a fatal assertion cannot be used in a function that
        // returns a value.
        EXPECT_TRUE(fs::exists(path)) << testing::readFile(dir_.file(link + ".err"));
        return adapter;
    }

    // Every file below the profiles folder with its content.
    std::map<std::string, std::string> profileFiles() const {
        std::map<std::string, std::string> files;
        std::error_code error;
        // With the error code, a missing profiles folder yields an empty map instead of an
        // exception.
        for (const auto& entry : fs::recursive_directory_iterator(dir_.file("profiles"), error)) {
            // Folders are recorded too, so a newly made empty one also shows up when two snapshots
            // are compared.
            files[entry.path().string()] =
                entry.is_regular_file() ? testing::readFile(entry.path().string()) : "(folder)";
        }
        return files;
    }

    // Waits until `surface_test` holds for a screenshot of `window`.
    template <typename Test>
    bool waitForPicture(WindowId window, Test surface_test) {
        // A screenshot that fails is simply tried again. The test runs on each picture obtained,
        // so values it stores outside itself are those of the last one.
        const auto deadline = std::chrono::steady_clock::now() + 15s;
        while (std::chrono::steady_clock::now() < deadline) {
            const common::SurfacePtr shot = screenshot(window);
            if (shot && surface_test(shot.get())) return true;
            std::this_thread::sleep_for(200ms);
        }
        return false;
    }

    fs::path runtime_dir_;
    // Outlives the processes a test holds in local variables: those are ended before the fixture's
    // members are destroyed.
    testing::ProgramDir dir_;
};

TEST_F(ProgramRun, GoShowsTheControllerLiveAndExitsCleanly) {
    const auto adapter = startAdapter();
    // Holds the selection alone. The program is expected to put the default settings before it
    // when it saves, as the last check shows.
    dir_.write("config.txt", withPort(SAVED_SELECTION_KEYS, adapterLink()));
    const auto program = startProgram({"-d", "--go", "--port", adapterLink()});

    const auto window = waitForWindow(DISPLAY_TITLE, WINDOW_TIMEOUT);
    ASSERT_TRUE(window) << output() << errors();
    EXPECT_EQ(windowTitle(*window), common::windowTitle(adapterLink() + " (160x120)"));
    EXPECT_TRUE(findWindows(LAUNCHER_TITLE).empty());

    // Filled by the lambda on each try, so the checks after the wait see the last picture even
    // when it timed out.
    Rgb at_a, at_b, corner;
    const bool pressed_shown = waitForPicture(*window, [&](SDL_Surface* shot) {
        // In a smaller picture the points below could lie outside it.
        if (shot->w != 160 || shot->h != 120) return false;
        // Samples the middle of each button: "a" covers 20 to 43 in both directions, so 32,32 is
        // inside, and "b" starts at x 100, so 112,32 is. The corner at 2,2 is outside both.
        at_a = testing::pixel(shot, 32, 32);
        at_b = testing::pixel(shot, 112, 32);
        corner = testing::pixel(shot, 2, 2);
        return at_a == BUTTON_A;
    });
    EXPECT_TRUE(pressed_shown) << "a shows " << at_a;
    EXPECT_EQ(at_b, BACKGROUND);  // "b" is not held
    EXPECT_EQ(corner, BACKGROUND);

    requestClose(*window);
    // A program still running gives an absent status, which does not equal 0, so a hang fails here
    // as well.
    EXPECT_EQ(program->waitForExit(WINDOW_TIMEOUT), 0) << output() << errors();
    EXPECT_NE(output().find("Loaded skin: " + dir_.file("skins/cube/skin.xml") + "\n"),
              std::string::npos)
        << output();
    EXPECT_NE(output().find("Detected device: " + adapterLink() + "\n"), std::string::npos);
    EXPECT_EQ(output().find("ERROR"), std::string::npos) << output();
    // Read only after the exit, when the settings have been written.
    EXPECT_EQ(testing::readFile(configPath()),
              testing::defaultSettingsText() + withPort(SAVED_SELECTION_KEYS, adapterLink()));
}

// --demo brings its own simulated adapters: the one for the saved controller
// is chosen, Go shows its packets, and the simulators and their folder go
// when Ostrel exits.
TEST_F(ProgramRun, DemoFeedsTheDisplayFromItsSimulatorAndStopsIt) {
    fs::copy_file(runtime_dir_ / "ostrel-adapter-sim", dir_.path() / "ostrel-adapter-sim");
    fs::create_directories(dir_.path() / "runtime");
    // No port is saved here; the test learns the one chosen from the window title.
    dir_.write("config.txt", "type=GameCube\nskin=Test Cube\nskin_dir=cube\n");
    std::vector<std::string> env = environmentWithout({"QT_QPA_PLATFORM", "SDL_VIDEODRIVER"});
    env.push_back("XDG_RUNTIME_DIR=" + dir_.file("runtime"));
    // `this->` is needed because the local variable already hides the method inside its own
    // initializer.
    ChildProcess program({this->program(), "-d", "--demo", "--go"}, env, dir_.file("ostrel.out"),
                         dir_.file("ostrel.err"));

    const auto window = waitForWindow(DISPLAY_TITLE, WINDOW_TIMEOUT);
    ASSERT_TRUE(window) << output() << errors();
    const std::string title = windowTitle(*window);
    const std::string folder_start = dir_.file("runtime/ostrel-demo-");
    const std::size_t start = title.find(folder_start);
    // For a title ending in "/runtime/ostrel-demo-X/gamecube (160x120)" the port is the text from
    // the folder's start up to the last " (". Searching from the back allows for a path that
    // contains " (" itself.
    const std::size_t end = title.rfind(" (");
    ASSERT_TRUE(start != std::string::npos && end != std::string::npos && start < end) << title;
    const std::string port = title.substr(start, end - start);
    EXPECT_EQ(fs::path(port).filename(), "gamecube") << title;
    // With -d every packet applied is a line of its bits; a GameCube packet has 64.
    const std::regex packet_line("(^|\n)[01]{64}\n");
    const auto deadline = std::chrono::steady_clock::now() + 15s;
    // The pattern includes the newline, so a packet line caught half written does not count.
    while (!std::regex_search(output(), packet_line) &&
           std::chrono::steady_clock::now() < deadline) {
        std::this_thread::sleep_for(100ms);
    }
    EXPECT_TRUE(std::regex_search(output(), packet_line)) << output();

    requestClose(*window);
    EXPECT_EQ(program.waitForExit(WINDOW_TIMEOUT), 0) << output() << errors();
    // The port's parent is the demo folder; it is looked up after the exit, since the program
    // removes it on its way out.
    EXPECT_FALSE(fs::exists(fs::path(port).parent_path())) << "the demo folder is removed";
    EXPECT_EQ(output().find("ERROR"), std::string::npos) << output();
}

TEST_F(ProgramRun, GoThatCannotOpenThePortKeepsTheLauncher) {
    const std::string missing = dir_.file("no-adapter");
    const std::string saved = withPort(SAVED_SELECTION_KEYS, missing);
    dir_.write("config.txt", saved);
    const auto program = startProgram({"--go", "--port", missing});

    const auto launcher = waitForWindow(LAUNCHER_TITLE, WINDOW_TIMEOUT);
    ASSERT_TRUE(launcher) << output() << errors();
    // The window may appear before the open has failed. Waiting for the message makes the checks
    // below describe the state after the attempt.
    const auto deadline = std::chrono::steady_clock::now() + 10s;
    while (output().empty() && std::chrono::steady_clock::now() < deadline) {
        std::this_thread::sleep_for(100ms);
    }
    EXPECT_NE(output(), "");  // the library's text for the failed open
    EXPECT_TRUE(program->running());
    EXPECT_TRUE(findWindows(DISPLAY_TITLE).empty());

    requestClose(*launcher);
    EXPECT_EQ(program->waitForExit(WINDOW_TIMEOUT), 0) << output() << errors();
    // Still the exact text written above, without default settings before it: a failed Go saves
    // nothing.
    EXPECT_EQ(testing::readFile(configPath()), saved);
}

// Starts with neither an adapter nor a settings file, so a settings file found afterwards could
// only come from the program.
TEST_F(ProgramRun, ClosingTheLauncherEndsWithoutDisplay) {
    const auto program = startProgram({});
    const auto launcher = waitForWindow(LAUNCHER_TITLE, WINDOW_TIMEOUT);
    ASSERT_TRUE(launcher) << output() << errors();
    requestClose(*launcher);
    EXPECT_EQ(program->waitForExit(WINDOW_TIMEOUT), 0) << output() << errors();
    EXPECT_TRUE(findWindows(DISPLAY_TITLE).empty());
    EXPECT_FALSE(fs::exists(configPath()));  // nothing was saved
    EXPECT_EQ(output(), "");
}

TEST_F(ProgramRun, HelpAndUnknownOptions) {
    {
        // Each run has its own block because both use the same output files; the first process
        // must be gone before the second truncates them.
        const auto program = startProgram({"-h"});
        EXPECT_EQ(program->waitForExit(WINDOW_TIMEOUT), 0) << errors();
        EXPECT_NE(output().find("Ostrel"), std::string::npos) << output();
        EXPECT_NE(output().find("Print debug messages"), std::string::npos) << output();
    }
    {
        const auto program = startProgram({"--bogus"});
        const auto status = program->waitForExit(WINDOW_TIMEOUT);
        // Must hold before the status is dereferenced below.
        ASSERT_TRUE(status);
        EXPECT_NE(*status, 0);
        // The message may go to either stream, so both are searched together.
        EXPECT_NE((output() + errors()).find("--bogus"), std::string::npos) << errors();
    }
    // Wider than the launcher and display patterns: a window with any title starting with "Ostrel"
    // fails this.
    EXPECT_TRUE(findWindows("^Ostrel").empty());
    EXPECT_FALSE(fs::exists(configPath()));
}

// Two players: two copies with two profiles, each on its own adapter, run at
// once; each saves its own selection, and the default settings stay untouched.
TEST_F(ProgramRun, TwoProfilesRunSideBySideEachWithItsOwnSettings) {
    const auto adapter1 = startAdapter("adapter1");
    const auto adapter2 = startAdapter("adapter2");
    std::vector<std::unique_ptr<ChildProcess>> programs;
    for (const std::string player : {"1", "2"}) {
        const std::string link = dir_.file("adapter" + player);
        // Written before the start, so that each copy finds its own port in its own profile.
        dir_.write("profiles/P" + player + "/config.txt", withPort(SAVED_SELECTION_KEYS, link));
        programs.push_back(
            startProgram({"--profile", "P" + player, "--go", "--port", link}, "ostrel" + player));
    }
    // Both copies were started above, before the first window is awaited, so neither start depends
    // on the other having closed.
    for (const std::string player : {"1", "2"}) {
        // The port is part of the pattern because the titles are otherwise alike; it ties the
        // window to the right copy.
        const auto window = waitForWindow(
            "^" + common::windowTitle() + " - " + dir_.file("adapter" + player), WINDOW_TIMEOUT);
        ASSERT_TRUE(window) << testing::readFile(dir_.file("ostrel" + player + ".out"));
        // Both windows open centred, one over the other.
        raiseWindow(*window);
        EXPECT_TRUE(waitForPicture(
            *window, [](SDL_Surface* shot) { return testing::pixel(shot, 32, 32) == BUTTON_A; }));
        requestClose(*window);
    }
    for (const std::string player : {"1", "2"}) {
        // Player "1" is at index 0, in the order the programs were started.
        EXPECT_EQ(programs[std::stoi(player) - 1]->waitForExit(WINDOW_TIMEOUT), 0);
        EXPECT_EQ(testing::readFile(dir_.file("profiles/P" + player + "/config.txt")),
                  testing::defaultSettingsText() +
                      withPort(SAVED_SELECTION_KEYS, dir_.file("adapter" + player)));
    }
    // The settings outside the profiles must not even have been created.
    EXPECT_FALSE(fs::exists(configPath()));
}

TEST_F(ProgramRun, TheSameProfileTwiceIsRefusedAndWritesNothing) {
    // Without --go the launcher stays open, and this process holds the profile until the end of
    // the test.
    const auto first = startProgram({"--profile", "P1"}, "first");
    const auto launcher = waitForWindow("^" + common::windowTitle("P1") + "$", WINDOW_TIMEOUT);
    ASSERT_TRUE(launcher) << testing::readFile(dir_.file("first.out"));
    // Taken once the launcher shows. Later comparisons cover names and contents, the lock's
    // included, so a refused copy that rewrites the lock is noticed.
    const auto files = profileFiles();
    ASSERT_EQ(files.count(dir_.file("profiles/P1/profile.lock")), 1u);
    // Names the first copy's process, so the refused copy has to find out who holds the profile,
    // not just that it is taken.
    const std::string refusal =
        "Profile P1 is already open (process " + std::to_string(first->pid()) + ")";

    const auto with_go = startProgram({"--profile", "P1", "--go"}, "second");
    // With --go no box needs closing: the program ends by itself with status 1.
    EXPECT_EQ(with_go->waitForExit(WINDOW_TIMEOUT), 1);
    EXPECT_EQ(testing::readFile(dir_.file("second.out")), "ERROR: " + refusal + "\n");
    EXPECT_EQ(profileFiles(), files);

    // Without --go the refusal shows in a box of its own until it is closed.
    const auto in_box = startProgram({"--profile", "P1"}, "third");
    const auto deadline = std::chrono::steady_clock::now() + WINDOW_TIMEOUT;
    // The box has the same title as the launcher, so only a count of two shows that it has opened.
    while (findWindows("^" + common::windowTitle("P1") + "$").size() < 2 &&
           std::chrono::steady_clock::now() < deadline) {
        std::this_thread::sleep_for(100ms);
    }
    for (const WindowId window : findWindows("^" + common::windowTitle("P1") + "$")) {
        // The title cannot tell the two apart, so the launcher is spared by its window id. Closing
        // it would end the first copy and release the profile.
        if (window != *launcher) requestClose(window);
    }
    EXPECT_EQ(in_box->waitForExit(WINDOW_TIMEOUT), 1);
    EXPECT_EQ(testing::readFile(dir_.file("third.out")), "ERROR: " + refusal + "\n");
    EXPECT_EQ(profileFiles(), files);
    // The refusals must leave the first copy running and still able to close normally.
    EXPECT_TRUE(first->running());
    requestClose(*launcher);
    EXPECT_EQ(first->waitForExit(WINDOW_TIMEOUT), 0);
}

TEST_F(ProgramRun, ALockLeftByAKilledCopyDoesNotBlockItsProfile) {
    const auto killed = startProgram({"--profile", "P1"}, "killed");
    ASSERT_TRUE(waitForWindow("^" + common::windowTitle("P1") + "$", WINDOW_TIMEOUT));
    // SIGKILL cannot be caught, so the program gets no chance to remove its lock file.
    killed->signal(SIGKILL);
    // decodeStatus turns the signal into 128 + 9 = 137. This wait also reaps the process, so its
    // pid no longer exists when the next copy looks at the lock.
    EXPECT_EQ(killed->waitForExit(WINDOW_TIMEOUT), 128 + SIGKILL);
    // Without a leftover lock the rest of the test would prove nothing.
    ASSERT_TRUE(fs::exists(dir_.file("profiles/P1/profile.lock")));

    const auto again = startProgram({"--profile", "P1"});
    const auto launcher = waitForWindow("^" + common::windowTitle("P1") + "$", WINDOW_TIMEOUT);
    ASSERT_TRUE(launcher) << output();
    requestClose(*launcher);
    EXPECT_EQ(again->waitForExit(WINDOW_TIMEOUT), 0) << output();
    // A normal exit removes the lock, including one taken over from a killed copy.
    EXPECT_FALSE(fs::exists(dir_.file("profiles/P1/profile.lock")));
}

TEST_F(ProgramRun, AnInvalidProfileNameIsRefusedBeforeAnythingIsWritten) {
    // Used as a path below the profiles folder, this name would lead out of it to "elsewhere"
    // beside the program, which is why that place is checked too.
    const auto program = startProgram({"--profile", "../elsewhere"});
    // Status 2 sets a bad name apart from a profile already in use, which gives 1.
    EXPECT_EQ(program->waitForExit(WINDOW_TIMEOUT), 2);
    EXPECT_NE(errors().find("a profile name is 1 to 32 letters"), std::string::npos) << errors();
    EXPECT_FALSE(fs::exists(dir_.file("profiles")));
    EXPECT_FALSE(fs::exists(dir_.file("elsewhere")));
    EXPECT_FALSE(fs::exists(configPath()));
}

}  // namespace
}  // namespace ostrel::e2e
