#pragma once

#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <sstream>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "device_link.h"
#include "packet_generator.h"
#include "pseudo_terminal.h"
#include "skin/skin.h"
#include "support/skin_files.h"
#include "support/temp_dir.h"

// Real parts for the link's tests: a skin written into a program directory,
// a pseudo-terminal adapter driven by the test, and the simulator program
// itself.
namespace ostrel::link::fixtures {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

using ostrel::testing::ProgramDir;
using ostrel::testing::TempDir;

inline std::string consoleName(adapter_sim::Console console) {
    switch (console) {
        case adapter_sim::Console::nes:
            return "nes";
        case adapter_sim::Console::snes:
            return "snes";
        case adapter_sim::Console::n64:
            return "n64";
        case adapter_sim::Console::gamecube:
            return "gamecube";
    }
    return "";
}

// A skin of the console's type with a button for every one of its buttons,
// its sticks and, for the GameCube, its triggers as analogs and rangebuttons.
inline std::unique_ptr<skin::Skin> writeSkin(const ProgramDir& program,
                                             adapter_sim::Console console) {
    const std::string folder = consoleName(console);
    program.writeSkinPng(folder + "/background.png", 64, 48);
    program.writeSkinPng(folder + "/dot.png", 4, 4);
    std::ostringstream children;
    children << "  <background name=\"Plain\" image=\"background.png\"/>";
    for (const std::string_view name : adapter_sim::buttonNames(console)) {
        children << "\n  <button image=\"dot.png\" name=\"" << name << "\" x=\"1\" y=\"1\"/>";
    }
    const auto stick = [&](const char* x, const char* y) {
        children << "\n  <stick image=\"dot.png\" xname=\"" << x << "\" yname=\"" << y
                 << "\" x=\"20\" y=\"20\" xrange=\"8\" yrange=\"8\"/>";
    };
    if (console == adapter_sim::Console::n64) stick("stick_x", "stick_y");
    if (console == adapter_sim::Console::gamecube) {
        stick("lstick_x", "lstick_y");
        stick("cstick_x", "cstick_y");
        for (const char* trigger : {"trig_l", "trig_r"}) {
            children << "\n  <analog image=\"dot.png\" name=\"" << trigger
                     << "\" x=\"40\" y=\"2\" direction=\"up\"/>"
                     << "\n  <rangebutton image=\"dot.png\" name=\"" << trigger
                     << "\" x=\"40\" y=\"2\" from=\"1.5\"/>";
        }
    }
    const std::string path =
        program.writeSkinXml(folder, children.str(), consoleName(console), "Link test");
    return std::make_unique<skin::Skin>(path, program.path().string(),
                                        ostrel::common::standardOutput(false));
}

inline const skin::Button* findButton(const skin::Skin& skin, std::string_view name) {
    for (const skin::Button& button : skin.buttons) {
        if (button.name == name) return &button;
    }
    return nullptr;
}

// Names of the skin's buttons that are pressed.
inline std::vector<std::string> pressedButtons(const skin::Skin& skin) {
    std::vector<std::string> names;
    for (const skin::Button& button : skin.buttons) {
        if (button.state == skin::ButtonState::pressed) names.push_back(button.name);
    }
    return names;
}

// An adapter the test drives byte by byte: a real pseudo-terminal linked at
// `link_path`, which can be unplugged and plugged back in.
class TestAdapter final {
public:
    explicit TestAdapter(std::string link_path) : link_path_(std::move(link_path)) { plug(); }
    ~TestAdapter() { unplug(); }

    void plug() {
        auto plugged = adapter_sim::plugInAt(link_path_);
        if (!plugged.ok()) throw std::runtime_error(plugged.error);
        pty_ = std::move(plugged.value);
    }
    void unplug() {
        if (!pty_) return;
        adapter_sim::removeLink(link_path_, pty_->slavePath());
        pty_.reset();
    }
    void send(std::string_view bytes) {
        if (!pty_ || pty_->write(bytes) != bytes.size()) throw std::runtime_error("short write");
    }

private:
    std::string link_path_;
    std::unique_ptr<adapter_sim::PseudoTerminal> pty_;
};

// Calls `step` about once a millisecond until `done` holds or `limit` passes.
inline bool pollUntil(const std::function<void()>& step, const std::function<bool()>& done,
                      std::chrono::milliseconds limit = std::chrono::milliseconds(5000)) {
    const auto deadline = Clock::now() + limit;
    while (Clock::now() < deadline) {
        step();
        if (done()) return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return false;
}

// The adapter simulator as a child process, stopped with SIGTERM at the end.
class SimulatorProcess final {
public:
    explicit SimulatorProcess(std::vector<std::string> args) {
        const char* runtime_dir = std::getenv("OSTREL_TEST_RUNTIME_DIR");
        if (!runtime_dir) throw std::runtime_error("OSTREL_TEST_RUNTIME_DIR is not set");
        args.insert(args.begin(), std::string(runtime_dir) + "/ostrel-adapter-sim");
        std::vector<char*> argv;
        for (std::string& arg : args) argv.push_back(arg.data());
        argv.push_back(nullptr);
        if (posix_spawn(&pid_, argv[0], nullptr, nullptr, argv.data(), environ) != 0) {
            throw std::runtime_error("cannot start " + args[0]);
        }
    }
    ~SimulatorProcess() { stop(); }
    void signal(int number) const {
        if (pid_ > 0) kill(pid_, number);
    }
    // Stops the simulator and returns its exit status (-1 if a signal ended it).
    int stop() {
        if (pid_ <= 0) return -1;
        kill(pid_, SIGTERM);
        return reap(0);
    }
    // The exit status once the simulator has ended by itself; when it is
    // still running after `limit`, it is stopped and -1 is returned.
    int waitForExit(std::chrono::milliseconds limit) {
        int status = STILL_RUNNING;
        pollUntil([] {}, [&] { return (status = reap(WNOHANG)) != STILL_RUNNING; }, limit);
        if (status != STILL_RUNNING) return status;
        stop();
        return -1;
    }

private:
    static constexpr int STILL_RUNNING = -2;

    // Exit status, -1 after a signal, STILL_RUNNING with WNOHANG.
    int reap(int options) {
        int status = 0;
        const pid_t waited = waitpid(pid_, &status, options);
        if (waited == 0) return STILL_RUNNING;
        pid_ = -1;
        return waited > 0 && WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }

    pid_t pid_ = -1;
};

inline bool waitForLink(const std::string& path) {
    return pollUntil([] {}, [&] { return fs::is_symlink(path) && fs::exists(path); });
}

}  // namespace ostrel::link::fixtures
