// Renders a generated GameCube recording with the shipped GameCube skin at
// its own size and prints how many times faster than real time each output
// kind is, with CPU time and peak memory. Each render runs in a child
// process of its own, so its peak memory is its own.
//
//   build-bench/bench/record_render_bench [SECONDS] [OUTPUT_DIR] [KINDS]
//
// SECONDS is the recording's length (default 60); OUTPUT_DIR (default a
// fresh temporary folder, removed afterwards; "-" for that) receives the
// outputs; KINDS (default all) picks some of png, png-transparent, webm,
// mov, mp4 and memory, comma-separated; webm-practice and png-practice run
// only when named. These two render on the skin's Practice background
// (1010x516), with the input history, the stick trails and the readouts
// drawn in every frame.
#include <SDL_ttf.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "packet_generator.h"
#include "record/recording_format.h"
#include "record/recording_reader.h"
#include "record/render/render_job.h"
#include "skin/skin.h"

namespace {

namespace fs = std::filesystem;
using namespace ostrel;

constexpr int POLLS_PER_SECOND = 60;

// The simulator's demonstration: buttons in turn, both sticks circling,
// triggers rising and falling, one packet per adapter poll.
void writeRecording(const std::string& path, int seconds) {
    std::ofstream file(path);
    std::string text =
        record::openingHeader(std::chrono::system_clock::now()) + record::consoleLine("gamecube");
    for (int poll = 0; poll <= seconds * POLLS_PER_SECOND; ++poll) {
        const double t = static_cast<double>(poll) / POLLS_PER_SECOND;
        const auto state = adapter_sim::demoState(adapter_sim::Console::gamecube, t);
        record::appendPacketLine(text, static_cast<std::int64_t>(t * 1e6),
                                 adapter_sim::encodePacket(adapter_sim::Console::gamecube, state));
    }
    file << text;
}

struct Figures {
    double wall_s = 0;
    double cpu_s = 0;
    long peak_kib = 0;
    long long frames = 0;
};

// The background named `name`, or the skin's first when no name is given.
skin::Background* backgroundNamed(skin::Skin& skin, const std::string& name) {
    if (name.empty()) return skin.backgrounds.empty() ? nullptr : &skin.backgrounds.front();
    for (skin::Background& background : skin.backgrounds) {
        if (background.name == name) return &background;
    }
    return nullptr;
}

// Runs in the child: loads the skin and renders, reporting through `out`.
int renderChild(const std::string& recording, const std::string& output, double scale,
                bool transparent, const std::string& background_name, int out) {
    TTF_Init();
    skin::Skin skin(std::string(OSTREL_SOURCE_DIR) + "/skins/gamecube/skin.xml", OSTREL_SOURCE_DIR,
                    ostrel::common::standardOutput(false));
    skin::Background* background = backgroundNamed(skin, background_name);
    if (!background) {
        std::fprintf(stderr, "the skin has no background \"%s\"\n", background_name.c_str());
        return 1;
    }
    std::ifstream in(recording);
    const record::RecordingSummary summary = record::summariseRecording(in);
    record::RenderRequest request{recording, output, 60, {scale, transparent, false}};
    const auto started = std::chrono::steady_clock::now();
    const record::RenderResult result =
        record::renderRecording(request, summary, skin, *background, {}, {});
    Figures figures;
    figures.wall_s =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    figures.cpu_s = static_cast<double>(usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) +
                    (usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e6;
    figures.peak_kib = usage.ru_maxrss;
    figures.frames = result.frames;
    if (result.outcome != record::RenderResult::Outcome::Done) {
        std::fprintf(stderr, "render failed: %s\n", result.error.c_str());
    }
    return write(out, &figures, sizeof figures) == sizeof figures ? 0 : 1;
}

Figures measure(const std::string& recording, const std::string& output, double scale,
                bool transparent, const std::string& background = {}) {
    int channel[2];
    if (pipe(channel) != 0) return {};
    const pid_t child = fork();
    if (child == 0) {
        _exit(renderChild(recording, output, scale, transparent, background, channel[1]));
    }
    close(channel[1]);
    Figures figures;
    if (read(channel[0], &figures, sizeof figures) != sizeof figures) figures = {};
    close(channel[0]);
    waitpid(child, nullptr, 0);
    return figures;
}

void print(const char* what, const Figures& f, int seconds) {
    std::fflush(stdout);
    std::printf(
        "%-34s %6lld frames  %7.2f s wall  %6.1fx real time  %7.2f s CPU (%5.1fx)  "
        "peak %6ld KiB\n",
        what, f.frames, f.wall_s, seconds / f.wall_s, f.cpu_s, seconds / f.cpu_s, f.peak_kib);
}

// Whether the KINDS argument lists `kind`.
bool named(int argc, char** argv, const std::string& kind) {
    if (argc <= 3) return false;
    std::stringstream kinds(argv[3]);
    for (std::string listed; std::getline(kinds, listed, ',');) {
        if (listed == kind) return true;
    }
    return false;
}

// Whether the KINDS argument, when given, lists `kind`.
bool wanted(int argc, char** argv, const std::string& kind) {
    return argc <= 3 || named(argc, argv, kind);
}

}  // namespace

int main(int argc, char** argv) {
    const int seconds = argc > 1 ? std::max(1, std::atoi(argv[1])) : 60;
    const bool own_dir = argc <= 2 || std::string(argv[2]) == "-";
    std::string dir =
        own_dir ? (fs::temp_directory_path() / "ostrel-render-bench").string() : argv[2];
    fs::create_directories(dir);
    const std::string recording = dir + "/gamecube.txt";
    const std::string long_recording = dir + "/gamecube-long.txt";
    writeRecording(recording, seconds);
    writeRecording(long_recording, seconds * 10);

    std::printf("GameCube recording of %d s, shipped GameCube skin (700x530), 60 fps\n", seconds);
    if (wanted(argc, argv, "png")) {
        print("PNG frames", measure(recording, dir + "/frames/", 1.0, false), seconds);
    }
    if (wanted(argc, argv, "png-transparent")) {
        print("PNG frames, transparent", measure(recording, dir + "/frames-t/", 1.0, true),
              seconds);
    }
    if (wanted(argc, argv, "webm")) {
        print("WebM VP9 with alpha, transparent", measure(recording, dir + "/out.webm", 1.0, true),
              seconds);
    }
    if (wanted(argc, argv, "mov")) {
        print("MOV ProRes 4444, transparent", measure(recording, dir + "/out.mov", 1.0, true),
              seconds);
    }
    if (wanted(argc, argv, "mp4")) {
        print("MP4 H.264", measure(recording, dir + "/out.mp4", 1.0, false), seconds);
    }
    if (named(argc, argv, "webm-practice")) {
        print("WebM, transparent, Practice",
              measure(recording, dir + "/practice.webm", 1.0, true, "Practice"), seconds);
    }
    if (named(argc, argv, "png-practice")) {
        print("PNG frames, Practice",
              measure(recording, dir + "/frames-p/", 1.0, false, "Practice"), seconds);
    }
    if (wanted(argc, argv, "memory")) {
        std::printf("Memory against length (WebM at scale 0.2):\n");
        print("  recording x1", measure(recording, dir + "/small.webm", 0.2, true), seconds);
        print("  recording x10", measure(long_recording, dir + "/small-long.webm", 0.2, true),
              seconds * 10);
    }
    std::fflush(stdout);
    if (own_dir) fs::remove_all(dir);
    return 0;
}
