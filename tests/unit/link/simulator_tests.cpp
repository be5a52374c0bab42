/*
 * Starts the adapter simulator as a child process and reads it through the link in real time, with
 * the packets going into a real skin. A test of the fixture picks a skin, starts the simulator and
 * then calls openLink, which waits for the simulator's link to appear. After that each frame reads
 * the port, parses the packets and adds what it saw to seen. The tests wait for conditions on what
 * has arrived, so the simulator's exact speed does not matter within the time limit.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <set>

#include "link/link_input.h"
#include "link/serial_link.h"
#include "link_fixtures.h"
#include "menu_screens.h"

// The adapter simulator program feeding the link through a real
// pseudo-terminal, read frame by frame as the display loop reads it.
namespace ostrel::link {
namespace {

using adapter_sim::Console;
using namespace fixtures;
using namespace std::chrono_literals;
using ::testing::internal::CaptureStdout;
using ::testing::internal::GetCapturedStdout;

// What the frames saw of the controller.
struct Observed {
    int packets = 0;
    std::set<std::vector<std::string>> pressed_sets;
    // Each change of the pressed buttons, packet by packet: one read may
    // bring several packets, and a state between them still counts.
    std::vector<std::vector<std::string>> pressed_order;
    std::vector<std::pair<int, int>> main_stick;
    std::set<int> trig_l;
    int reconnections = 0;
    int failed_reopens = 0;
    std::set<bool> show_menu;
    std::vector<std::string> drawn_screens;
};

class SimulatedAdapter : public ::testing::Test {
protected:
    void SetUp() override {
        link.device_name = dir.file("adapter");
        // Built while no port is open; source refers to link and so sees the port that openLink
        // stores there later.
        input.emplace(source, LinkSettings{}, 0);
    }

    void useSkin(Console console) {
        skin = writeSkin(dir, console);
        ASSERT_TRUE(skin->success);
    }

    void openLink() {
        // The simulator creates the link some time after its start, so opening at once could fail.
        ASSERT_TRUE(waitForLink(link.device_name));
        auto opened = openPort(link.device_name);
        ASSERT_TRUE(opened.value) << opened.error;
        link.ser = std::move(opened.value);
    }

    // One wake of the frame loop's link work, then a look at the skin after
    // each packet.
    void frame() {
        const auto now = std::chrono::steady_clock::now().time_since_epoch();
        const LinkRead got =
            input->read(std::chrono::duration_cast<std::chrono::microseconds>(now).count());
        for (const ConnectionEvent& event : got.events) {
            if (event.kind == ConnectionEvent::Kind::Reopened) ++seen.reconnections;
            if (event.kind == ConnectionEvent::Kind::OpenFailed) ++seen.failed_reopens;
        }
        if (got.completed_screen) seen.drawn_screens.push_back(*got.completed_screen);
        seen.show_menu.insert(input->stream().show_menu);
        for (const ControllerPacket& packet : got.packets) {
            skin->parsePacket(packet.bits);
            ++seen.packets;
            const auto pressed = pressedButtons(*skin);
            seen.pressed_sets.insert(pressed);
            // Repeats collapse: a, a, start, none is recorded as three entries.
            if (seen.pressed_order.empty() || seen.pressed_order.back() != pressed) {
                seen.pressed_order.push_back(pressed);
            }
            // Index 0 is what writeSkin lists first: the main stick here and trig_l among the
            // analogs below.
            if (!skin->sticks.empty()) {
                seen.main_stick.emplace_back(skin->sticks[0].xvalue, skin->sticks[0].yvalue);
            }
            if (!skin->analogs.empty()) seen.trig_l.insert(skin->analogs[0].value);
        }
    }

    // Frames until `done` holds; what a test waits for is a count of what
    // arrived, never a rate within a wall-clock time.
    bool framesUntil(const std::function<bool()>& done) {
        return pollUntil([this] { frame(); }, done, 20s);
    }

    ProgramDir dir;
    std::unique_ptr<skin::Skin> skin;
    LinkState link;
    SerialSource source{link};
    std::optional<LinkInput> input;
    Observed seen;
};

TEST_F(SimulatedAdapter, GameCubeDrivesTheSkinThroughUnplugAndReplug) {
    useSkin(Console::gamecube);
    SimulatorProcess simulator({"--link", link.device_name, "--console", "gamecube"});
    openLink();
    const auto quadrants = [this] {
        // Numbers the quadrants 0 to 3 by sign: x = -5, y = 3 gives 1 and x = 5, y = -3 gives 2.
        std::set<int> seen_quadrants;
        for (const auto& [x, y] : seen.main_stick)
            seen_quadrants.insert((x >= 0 ? 0 : 1) + (y >= 0 ? 0 : 2));
        return seen_quadrants.size();
    };
    // The button, quadrant and trigger counts show that the input moves; 20 packets alone could
    // all be alike.
    const bool all_seen = framesUntil([&] {
        return seen.packets > 20 && seen.pressed_sets.size() >= 3 && quadrants() >= 2 &&
               seen.trig_l.size() >= 10;
    });
    ASSERT_TRUE(all_seen) << seen.packets << " packets";
    for (const auto& pressed : seen.pressed_sets) EXPECT_EQ(pressed.size(), 1u);
    for (const auto& [x, y] : seen.main_stick) {
        // Both axes are whole numbers, so the length is only near the radius.
        EXPECT_NEAR(std::hypot(x, y), adapter_sim::STICK_RADIUS, 2.0) << x << "," << y;
    }

    CaptureStdout();
    // SIGUSR1 makes the simulator unplug and SIGUSR2 makes it plug in again, while the process
    // itself keeps running.
    simulator.signal(SIGUSR1);
    ASSERT_TRUE(pollUntil([this] { frame(); }, [this] { return !link.ser; }));
    // Reopening goes on while the adapter is away, and keeps failing.
    ASSERT_TRUE(pollUntil([this] { frame(); }, [this] { return seen.failed_reopens >= 5; }));
    EXPECT_FALSE(link.ser);
    // Counted before the replug, so the packets waited for next must have come through the
    // reopened port.
    const int packets_before = seen.packets;
    simulator.signal(SIGUSR2);
    ASSERT_TRUE(pollUntil([this] { frame(); }, [&] { return seen.packets > packets_before + 10; }));
    EXPECT_EQ(GetCapturedStdout(), "") << "the link reports by events, not on the console";
    EXPECT_EQ(seen.reconnections, 1);
    EXPECT_GE(seen.failed_reopens, 5);

    // 0 means the simulator handled SIGTERM and exited by itself; being ended by the signal would
    // give -1.
    EXPECT_EQ(simulator.stop(), 0);
    // symlink_status looks at the link itself, so a link left dangling would be found too.
    EXPECT_FALSE(fs::exists(fs::symlink_status(link.device_name)));
}

TEST_F(SimulatedAdapter, ComesBackAfterEveryScheduledUnplug) {
    useSkin(Console::n64);
    SimulatorProcess simulator({"--link", link.device_name, "--console", "n64", "--unplug-every",
                                "0.4", "--unplug-for", "0.2"});
    openLink();
    ASSERT_TRUE(pollUntil([this] { frame(); }, [this] { return seen.reconnections >= 2; }));
    // A reopened port alone is not enough: packets must also flow after the second return.
    const int packets_before = seen.packets;
    EXPECT_TRUE(framesUntil([&] { return seen.packets > packets_before; }));
}

TEST_F(SimulatedAdapter, MenuScreensReachTheCaptureWhole) {
    useSkin(Console::gamecube);
    SimulatorProcess simulator({"--link", link.device_name, "--menu", "--menu-items", "3"});
    openLink();
    const auto whole_screen_drawn = [this] {
        for (const std::string& screen : seen.drawn_screens) {
            for (std::size_t cursor = 0; cursor < 3; ++cursor) {
                const std::string sent = adapter_sim::menuScreen(cursor, 3);
                // Captured text begins after the framing, so the screen's start sequence is cut
                // off before comparing.
                if (screen == sent.substr(adapter_sim::SCREEN_START.size())) return true;
            }
        }
        return false;
    };
    // The screen on its way may be cut anywhere; wait for one that has its
    // first line.
    const auto screen_begun = [this] {
        return input->stream().menu.menu_data.starts_with("Simulated adapter setup\r\n");
    };
    // Both must hold after the same frame, because a new framing empties menu_data and the checks
    // below read it without another frame.
    EXPECT_TRUE(framesUntil([&] { return whole_screen_drawn() && screen_begun(); }));
    EXPECT_TRUE(input->stream().show_menu);
    EXPECT_EQ(seen.packets, 0);
    const std::string& menu_data = input->stream().menu.menu_data;
    EXPECT_TRUE(menu_data.starts_with("Simulated adapter setup\r\n")) << menu_data;
}

TEST_F(SimulatedAdapter, MenuCycleSwitchesBetweenSkinAndMenu) {
    useSkin(Console::snes);
    SimulatorProcess simulator(
        {"--link", link.device_name, "--console", "snes", "--menu-cycle", "0.3"});
    openLink();
    const bool both_seen = framesUntil([this] {
        return seen.show_menu == std::set<bool>{false, true} && seen.packets > 10;
    });
    EXPECT_TRUE(both_seen) << seen.packets << " packets";
}

TEST_F(SimulatedAdapter, PlaysAScriptInOrder) {
    useSkin(Console::nes);
    const std::string script = dir.file("script.txt");
    // Each state is sent several times, since a first packet without a line feed before it is not
    // used and pressed_order drops repeats anyway. The stream closes with the statement, before
    // the simulator starts.
    std::ofstream(script) << "# a, then start, then nothing\nwait 300\n"
                          << "10000000\n10000000\n10000000\nwait 200\n"
                          << "00010000\n00010000\n00010000\nwait 200\n00000000\n00000000\n";
    SimulatorProcess simulator({"--link", link.device_name, "--play", script});
    openLink();
    ASSERT_TRUE(framesUntil([this] { return seen.pressed_order.size() == 3; }));
    EXPECT_EQ(seen.pressed_order, (std::vector<std::vector<std::string>>{{"a"}, {"start"}, {}}));
}

TEST(AdapterSimulatorProgram, RefusesToReplaceARegularFile) {
    TempDir dir;
    const std::string path = dir.file("adapter");
    std::ofstream(path) << "precious";
    SimulatorProcess simulator({"--link", path, "--duration", "5"});
    // waitForExit returns -1 when it has to stop the simulator, so 1 can only be the program's own
    // exit status.
    EXPECT_EQ(simulator.waitForExit(3000ms), 1);
    EXPECT_TRUE(fs::is_regular_file(path));
}

}  // namespace
}  // namespace ostrel::link
