// A hostile adapter: a pseudo-terminal at PATH that pours one kind of bad
// stream into the reader as fast as it takes it (no baud-rate pacing), for
// SECONDS. Prints the bytes written when it ends.
//   ostrel-hostile-feed PATH no-lf|random|menu|alternate SECONDS
#include <fcntl.h>
#include <poll.h>
#include <stdlib.h>
#include <termios.h>
#include <unistd.h>

#include <chrono>
#include <csignal>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <map>
#include <string>

#include "menu_screens.h"

namespace {

volatile std::sig_atomic_t stop_requested = 0;

using Clock = std::chrono::steady_clock;
using Source = std::function<std::string()>;

// A fresh raw pseudo-terminal; the slave side stays open so that readers may
// come and go. Returns the master descriptor, or -1.
int openTerminal(const std::string& link_path, int& slave) {
    const int master = posix_openpt(O_RDWR | O_NOCTTY);
    if (master < 0 || grantpt(master) != 0 || unlockpt(master) != 0) return -1;
    const std::string slave_path = ptsname(master);
    slave = open(slave_path.c_str(), O_RDWR | O_NOCTTY);
    termios settings{};
    if (slave < 0 || tcgetattr(slave, &settings) != 0) return -1;
    cfmakeraw(&settings);
    tcsetattr(slave, TCSANOW, &settings);
    std::error_code ignored;
    std::filesystem::remove(link_path, ignored);
    std::filesystem::create_symlink(slave_path, link_path);
    return master;
}

std::uint64_t nextRandom(std::uint64_t& state) {
    state ^= state << 13;
    state ^= state >> 7;
    state ^= state << 17;
    return state;
}

std::string packet(std::uint64_t& state) {
    std::string bits(64, '\0');
    for (char& bit : bits) bit = (nextRandom(state) & 1) ? '1' : '\0';
    return bits + '\n';
}

std::map<std::string, Source> sources() {
    auto state = std::make_shared<std::uint64_t>(0x9E3779B97F4A7C15ull);
    auto line = std::make_shared<std::size_t>(0);
    return {
        // Packet characters for ever, never a line end.
        {"no-lf", [] { return std::string(4096, '1').replace(1, 1, 1, '\0'); }},
        {"random",
         [state] {
             std::string bytes(4096, '\0');
             for (char& byte : bytes) byte = static_cast<char>(nextRandom(*state));
             return bytes;
         }},
        // One screen that never ends: its framing sequence, then items for ever.
        {"menu",
         [line] {
             std::string text = *line == 0 ? std::string(ostrel::adapter_sim::SCREEN_START) : "";
             for (int i = 0; i < 64; ++i) text += "  Item " + std::to_string((*line)++) + "\r\n";
             return text;
         }},
        // Whole menu screens and controller packets taking turns.
        {"alternate",
         [state, line] {
             std::string text = ostrel::adapter_sim::menuScreen((*line)++, 5);
             for (int i = 0; i < 4; ++i) text += packet(*state);
             return text;
         }},
    };
}

}  // namespace

int main(int argc, char** argv) {
    const auto known = sources();
    if (argc != 4 || !known.count(argv[2])) {
        std::fprintf(stderr, "usage: %s PATH no-lf|random|menu|alternate SECONDS\n", argv[0]);
        return 2;
    }
    std::signal(SIGPIPE, SIG_IGN);
    // Stopped with SIGTERM, it still removes its link and says what it sent.
    std::signal(SIGTERM, [](int) { stop_requested = 1; });
    const std::string link_path = argv[1];
    int slave = -1;
    const int master = openTerminal(link_path, slave);
    if (master < 0) {
        std::perror("ostrel-hostile-feed: pseudo-terminal");
        return 1;
    }
    const Source next = known.at(argv[2]);
    const auto end = Clock::now() + std::chrono::duration<double>(std::atof(argv[3]));
    std::uint64_t written = 0;
    std::string pending;
    while (Clock::now() < end && !stop_requested) {
        if (pending.empty()) pending = next();
        pollfd entry{master, POLLOUT, 0};
        if (poll(&entry, 1, 50) <= 0) continue;
        const ssize_t n = write(master, pending.data(), pending.size());
        if (n > 0) {
            written += static_cast<std::uint64_t>(n);
            pending.erase(0, static_cast<std::size_t>(n));
        }
    }
    std::filesystem::remove(link_path);
    std::printf("%llu bytes\n", static_cast<unsigned long long>(written));
    return 0;
}
