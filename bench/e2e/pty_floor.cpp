// The machine's own share of every latency sample: how long the kernel takes
// to hand a packet written into a pseudo-terminal to a process waiting on
// the other side, with no program, X server or drawing involved. A reader
// process waits in poll() on the terminal, reads each packet and answers on
// a pipe; the figure is the time from write() to that answer. The latency
// harness's figures cannot be lower than this one's. Then the same reader
// takes GameCube packets at the line rate for a while, and its CPU share is
// the least any program that reads every packet as it comes can use.
#include <fcntl.h>
#include <poll.h>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "measures.h"

namespace {

using ostrel::e2e::cpuSeconds;
using ostrel::e2e::percentile;
using Clock = std::chrono::steady_clock;

[[noreturn]] void readAndAnswer(const char* device, int answer_fd) {
    const int terminal = open(device, O_RDWR | O_NOCTTY);
    termios raw{};
    tcgetattr(terminal, &raw);
    cfmakeraw(&raw);
    tcsetattr(terminal, TCSANOW, &raw);
    char buffer[256];
    for (;;) {
        pollfd readable{terminal, POLLIN, 0};
        poll(&readable, 1, -1);
        if (read(terminal, buffer, sizeof buffer) <= 0) _exit(0);
        if (write(answer_fd, "x", 1) != 1) _exit(1);
    }
}

// The reader's CPU share while packets come at 115200 baud (a GameCube
// packet is 65 bytes of 10 bit times: 5.64 ms).
double lineRateShare(int master, pid_t reader, const std::string& packet, int seconds) {
    const auto period = std::chrono::nanoseconds(65 * 10 * 1'000'000'000LL / 115200);
    const double cpu_before = cpuSeconds(reader);
    const Clock::time_point start = Clock::now();
    Clock::time_point next = start;
    while (Clock::now() < start + std::chrono::seconds(seconds)) {
        std::this_thread::sleep_until(next);
        if (write(master, packet.data(), packet.size()) != ssize_t(packet.size())) break;
        next += period;
    }
    const double wall = std::chrono::duration<double>(Clock::now() - start).count();
    return 100 * (cpuSeconds(reader) - cpu_before) / wall;
}

}  // namespace

int main(int argc, char** argv) {
    const int samples = argc > 1 ? std::atoi(argv[1]) : 2000;
    if (samples <= 0) {
        std::fprintf(stderr, "Usage: pty_floor [SAMPLES]\n");
        return 2;
    }
    const int master = posix_openpt(O_RDWR | O_NOCTTY);
    int answers[2];
    if (master < 0 || grantpt(master) != 0 || unlockpt(master) != 0 || pipe(answers) != 0) {
        std::perror("pty_floor");
        return 1;
    }
    const pid_t reader = fork();
    if (reader == 0) readAndAnswer(ptsname(master), answers[1]);
    std::this_thread::sleep_for(std::chrono::milliseconds(200));

    const std::string packet = std::string(64, '0') + "\n";  // a GameCube packet
    std::mt19937 random(1);
    std::uniform_int_distribution<int> pause_us(5000, 15000);
    std::vector<double> ms;
    for (int i = 0; i < samples; ++i) {
        std::this_thread::sleep_for(std::chrono::microseconds(pause_us(random)));
        const Clock::time_point written = Clock::now();
        char answer = 0;
        if (write(master, packet.data(), packet.size()) != ssize_t(packet.size()) ||
            read(answers[0], &answer, 1) != 1) {
            std::perror("pty_floor");
            break;
        }
        ms.push_back(std::chrono::duration<double, std::milli>(Clock::now() - written).count());
    }
    if (ms.empty()) return 1;
    std::sort(ms.begin(), ms.end());
    std::printf("pty to a waiting reader: %zu samples, median %.2f p95 %.2f p99 %.2f max %.2f ms\n",
                ms.size(), percentile(ms, 0.5), percentile(ms, 0.95), percentile(ms, 0.99),
                ms.back());
    // The answers of the line-rate run are not read: the pipe holds them.
    const int line_rate_seconds = 20;
    std::printf("reader at the line rate: %.2f %% of a core over %d s\n",
                lineRateShare(master, reader, packet, line_rate_seconds), line_rate_seconds);
    kill(reader, SIGKILL);
    waitpid(reader, nullptr, 0);
    return 0;
}
