// Live skin reload: the time from a save of skin.xml to the changed pixels
// on the window surface (median and largest over many saves), and whether
// 1000 saves leave the process's memory and open descriptors flat. Runs
// the real frame loop on SDL's offscreen driver with the bundled GameCube
// skin copied to a folder of its own.
//
//   SDL_VIDEODRIVER=offscreen build/bench/reload_bench SKINS_DIR [SAVES]
#include <SDL_ttf.h>
#include <dirent.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <sstream>
#include <string>
#include <vector>

#include "display/display_window.h"
#include "display/frame_loop.h"
#include "support/temp_dir.h"

namespace {

using namespace ostrel;
using Clock = std::chrono::steady_clock;

// No controller: the loop waits on the skin's files and the clock alone.
class QuietSource final : public link::InputSource {
public:
    link::SourceRead read(link::Micros) override { return {}; }
    int descriptor() const override { return -1; }
    std::optional<link::Micros> wakeAt() const override { return std::nullopt; }
    bool connected() const override { return true; }
};

int openDescriptors() {
    int count = 0;
    DIR* dir = opendir("/proc/self/fd");
    while (dir && readdir(dir)) ++count;
    if (dir) closedir(dir);
    return count;
}

long residentKiB() {
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line)) {
        if (line.rfind("VmRSS:", 0) == 0) return std::stol(line.substr(6));
    }
    return 0;
}

std::string readText(const std::string& path) {
    std::ifstream file(path);
    std::stringstream text;
    text << file.rdbuf();
    return text.str();
}

// The skin with its "Dark" background drawn from the chroma-key image, so
// that a save changes every pixel of the picture.
std::string withColour(std::string document, bool alternate) {
    const std::string from = "image=\"bg-dark.png\"";
    const std::size_t at = document.find(from);
    if (at != std::string::npos)
        document.replace(at, from.size(), alternate ? "image=\"bg-chroma.png\"" : from);
    return document;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 2) {
        std::cerr << "usage: reload_bench SKINS_DIR [SAVES]\n";
        return 2;
    }
    const int saves = argc > 2 ? std::stoi(argv[2]) : 1000;
    testing::TempDir temp;
    const std::string dir = temp.file("skins/gamecube");
    std::filesystem::create_directories(temp.file("skins"));
    std::filesystem::copy(std::string(argv[1]) + "/gamecube", dir);
    const std::string document = readText(dir + "/skin.xml");
    TTF_Init();
    {
        const common::Output output = common::standardOutput(false);
        skin::Skin skin(dir + "/skin.xml", temp.path().string(), output);
        link::LinkState link;
        link.device_name = "bench";
        QuietSource source;
        display::FrameLoopHooks hooks(output);
        hooks.source = &source;
        display::DisplaySettings settings;
        display::GraphicsLayer graphics(output);
        display::DisplayPhase phase(link, settings, skin, skin.backgrounds.at(0), std::move(hooks));
        if (!display::openDisplayWindow(phase)) return 1;
        display::runFrame(phase);
        std::vector<double> latencies_ms;
        int fds_before = 0;
        long rss_before = 0;
        for (int i = 0; i < saves; ++i) {
            const bool alternate = i % 2 == 0;
            const Uint32 before = static_cast<Uint32*>(phase.state.gameDisplay->pixels)[0];
            const auto saved = Clock::now();
            std::ofstream(dir + "/skin.xml", std::ios::trunc) << withColour(document, alternate);
            while (static_cast<Uint32*>(phase.state.gameDisplay->pixels)[0] == before &&
                   Clock::now() - saved < std::chrono::seconds(5)) {
                display::waitForWork(phase);
                display::runFrame(phase);
            }
            latencies_ms.push_back(
                std::chrono::duration<double, std::milli>(Clock::now() - saved).count());
            if (i == 9) {
                fds_before = openDescriptors();
                rss_before = residentKiB();
            }
        }
        std::sort(latencies_ms.begin(), latencies_ms.end());
        std::printf("saves: %d\nsave to pixels: median %.1f ms, max %.1f ms\n", saves,
                    latencies_ms[latencies_ms.size() / 2], latencies_ms.back());
        std::printf("open descriptors after 10 saves: %d, at the end: %d\n", fds_before,
                    openDescriptors());
        std::printf("resident memory after 10 saves: %ld KiB, at the end: %ld KiB\n", rss_before,
                    residentKiB());
    }
    TTF_Quit();
    return 0;
}
