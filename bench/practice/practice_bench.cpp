// Times the program's --stats and --timeline on a generated one-hour
// GameCube recording at the adapter's line rate (a packet every 5.625 ms,
// 640,000 packets), each run as the user runs it: the real program in a
// child process of its own, so wall time, CPU time and peak memory are its
// own.
//
//   build-test/bench/practice_bench [SECONDS] [PROGRAM]
//
// SECONDS is the recording's length (default 3600); PROGRAM the ostrel
// executable (default the build's). The timelines draw 60 s from the middle.
#include <fcntl.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "packet_generator.h"
#include "record/recording_format.h"

namespace {

namespace fs = std::filesystem;
using namespace ostrel;

constexpr std::int64_t LINE_PERIOD_US = 5625;  // 64 bits plus framing at 115200 baud

// The simulator's demonstration (buttons in turn, sticks circling, triggers
// rising and falling) with a mash of "a" every packet pair during the first
// second of each ten.
void writeRecording(const std::string& path, int seconds) {
    std::ofstream file(path);
    file << record::openingHeader(std::chrono::system_clock::now())
         << record::consoleLine("gamecube");
    std::string text;
    const std::int64_t packets = seconds * 1'000'000LL / LINE_PERIOD_US;
    for (std::int64_t packet = 0; packet < packets; ++packet) {
        const std::int64_t time_us = packet * LINE_PERIOD_US;
        auto state = adapter_sim::demoState(adapter_sim::Console::gamecube, time_us / 1e6);
        if (time_us % 10'000'000 < 1'000'000 && packet % 4 < 2) state.pressed.push_back("a");
        record::appendPacketLine(text, time_us,
                                 adapter_sim::encodePacket(adapter_sim::Console::gamecube, state));
        if (text.size() > (1 << 20)) {
            file << text;
            text.clear();
        }
    }
    file << text;
}

struct Figures {
    int status = -1;
    double wall_s = 0;
    double cpu_s = 0;
    long peak_kib = 0;
};

Figures run(const std::vector<std::string>& args) {
    const auto started = std::chrono::steady_clock::now();
    const pid_t child = fork();
    if (child == 0) {
        const int null = open("/dev/null", O_WRONLY);
        dup2(null, STDOUT_FILENO);
        std::vector<char*> argv;
        for (const std::string& arg : args) argv.push_back(const_cast<char*>(arg.c_str()));
        argv.push_back(nullptr);
        execv(argv[0], argv.data());
        _exit(127);
    }
    Figures figures;
    int status = 0;
    rusage usage{};
    wait4(child, &status, 0, &usage);
    figures.wall_s =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
    figures.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    figures.cpu_s = usage.ru_utime.tv_sec + usage.ru_stime.tv_sec +
                    (usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e6;
    figures.peak_kib = usage.ru_maxrss;
    return figures;
}

void report(const char* what, const Figures& figures) {
    std::printf("%-34s status %d  wall %6.3f s  cpu %6.3f s  peak %7.1f MB\n", what, figures.status,
                figures.wall_s, figures.cpu_s, figures.peak_kib / 1024.0);
}

}  // namespace

int main(int argc, char** argv) {
    const int seconds = argc > 1 ? std::atoi(argv[1]) : 3600;
    const std::string program = argc > 2 ? argv[2] : OSTREL_PROGRAM;
    const fs::path dir =
        fs::temp_directory_path() / ("ostrel-practice-bench-" + std::to_string(getpid()));
    fs::create_directories(dir);
    const std::string recording = (dir / "hour.txt").string();
    writeRecording(recording, seconds);
    std::printf("%d s recording: %lld packets, %.1f MB\n", seconds,
                seconds * 1'000'000LL / LINE_PERIOD_US, fs::file_size(recording) / 1e6);
    const std::string from = std::to_string(seconds / 2);
    const std::string to = std::to_string(seconds / 2 + 60);
    report("--stats", run({program, "--stats", recording}));
    report("--stats --json", run({program, "--stats", recording, "--json"}));
    report("--timeline 60 s to SVG", run({program, "--timeline", recording, "--from", from, "--to",
                                          to, "--output", (dir / "t.svg").string()}));
    report("--timeline 60 s to PNG", run({program, "--timeline", recording, "--from", from, "--to",
                                          to, "--output", (dir / "t.png").string()}));
    std::printf("SVG %.1f MB, PNG %.1f MB\n", fs::file_size(dir / "t.svg") / 1e6,
                fs::file_size(dir / "t.png") / 1e6);
    fs::remove_all(dir);
    return 0;
}
