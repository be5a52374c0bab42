#pragma once

#include <SDL.h>
#include <SDL_image.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "common/sdl_handles.h"
#include "device_link.h"
#include "packet_generator.h"
#include "pseudo_terminal.h"
#include "skin/skin.h"

// Real parts for the link's tests: a temporary directory, a skin written
// into it, a pseudo-terminal adapter driven by the test, and the simulator
// program itself.
namespace ostrel::link::fixtures {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

class TempDir final {
public:
    TempDir() {
        char pattern[] = "/tmp/ostrel-link-test-XXXXXX";
        if (!mkdtemp(pattern)) throw std::runtime_error("mkdtemp failed");
        path_ = pattern;
    }
    ~TempDir() {
        std::error_code ignored;
        fs::remove_all(path_, ignored);
    }
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;
    const std::string& path() const { return path_; }

private:
    std::string path_;
};

inline void writePng(const std::string& path, int width, int height) {
    common::SurfacePtr image(
        SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_ARGB8888));
    if (!image) throw std::runtime_error(SDL_GetError());
    SDL_FillRect(image.get(), nullptr, SDL_MapRGBA(image->format, 30, 90, 200, 255));
    if (IMG_SavePNG(image.get(), path.c_str()) != 0) throw std::runtime_error(IMG_GetError());
}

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
inline std::unique_ptr<skin::Skin> writeSkin(const std::string& program_dir,
                                             adapter_sim::Console console) {
    const std::string dir = program_dir + "/skins/" + consoleName(console);
    fs::create_directories(dir);
    writePng(dir + "/background.png", 64, 48);
    writePng(dir + "/dot.png", 4, 4);
    std::ofstream xml(dir + "/skin.xml");
    xml << "<skin name=\"Link test\" type=\"" << consoleName(console) << "\">\n"
        << "  <background name=\"Plain\" image=\"background.png\"/>\n";
    for (const std::string_view name : adapter_sim::buttonNames(console)) {
        xml << "  <button image=\"dot.png\" name=\"" << name << "\" x=\"1\" y=\"1\"/>\n";
    }
    const auto stick = [&](const char* x, const char* y) {
        xml << "  <stick image=\"dot.png\" xname=\"" << x << "\" yname=\"" << y
            << "\" x=\"20\" y=\"20\" xrange=\"8\" yrange=\"8\"/>\n";
    };
    if (console == adapter_sim::Console::n64) stick("stick_x", "stick_y");
    if (console == adapter_sim::Console::gamecube) {
        stick("lstick_x", "lstick_y");
        stick("cstick_x", "cstick_y");
        for (const char* trigger : {"trig_l", "trig_r"}) {
            xml << "  <analog image=\"dot.png\" name=\"" << trigger
                << "\" x=\"40\" y=\"2\" direction=\"up\"/>\n"
                << "  <rangebutton image=\"dot.png\" name=\"" << trigger
                << "\" x=\"40\" y=\"2\" from=\"1.5\"/>\n";
        }
    }
    xml << "</skin>\n";
    xml.close();
    return std::make_unique<skin::Skin>(dir + "/skin.xml", program_dir);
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
        if (button.value == '1') names.push_back(button.name);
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
        std::string error;
        pty_ = adapter_sim::PseudoTerminal::open(error);
        if (!pty_ || !adapter_sim::placeLink(link_path_, pty_->slavePath(), error)) {
            throw std::runtime_error(error);
        }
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
    std::optional<adapter_sim::PseudoTerminal> pty_;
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
