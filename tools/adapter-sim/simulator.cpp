#include "simulator.h"

#include <poll.h>
#include <sys/signalfd.h>
#include <unistd.h>

#include <csignal>
#include <iostream>
#include <optional>

#include "device_link.h"
#include "line_pacer.h"
#include "pseudo_terminal.h"

namespace ostrel::adapter_sim {

namespace {

// How often the loop wakes: about 11 bytes of line time, so readers see the
// stream arrive in small pieces as from a real line.
constexpr int TICK_MS = 1;

enum class Request { none, stop, unplug, replug };

Clock::duration toDuration(double seconds) {
    return std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(seconds));
}

class Simulator final {
public:
    Simulator(const Options& options, AdapterStream stream, int signal_fd)
        : options_(options), stream_(std::move(stream)), signal_fd_(signal_fd) {}

    int run();

private:
    bool plug();
    bool replug(Clock::time_point now);
    void unplug();
    void handle(Request request, Clock::time_point now);
    Request waitForSignal();
    void followSchedule(Clock::time_point now);
    void send(Clock::time_point now);

    const Options& options_;
    AdapterStream stream_;
    int signal_fd_;
    LinePacer pacer_;
    std::unique_ptr<PseudoTerminal> device_;
    Clock::time_point start_;
    std::optional<Clock::time_point> next_unplug_;
    std::optional<Clock::time_point> next_replug_;
    bool failed_ = false;  // the device could not be plugged back in
};

bool Simulator::plug() {
    common::Result<std::unique_ptr<PseudoTerminal>> plugged = plugInAt(options_.link_path);
    if (!plugged.ok()) {
        device_.reset();
        std::cerr << "ostrel-adapter-sim: " << plugged.error << std::endl;
        return false;
    }
    device_ = std::move(plugged.value);
    std::cout << "plugged " << options_.link_path << " -> " << device_->slavePath() << std::endl;
    return true;
}

// The link goes first, so a reader that notices the closed terminal and tries
// to reopen finds nothing rather than a dead terminal.
void Simulator::unplug() {
    if (!device_) return;
    removeLink(options_.link_path, device_->slavePath());
    device_.reset();
    pacer_.clear();
    std::cout << "unplugged " << options_.link_path << std::endl;
}

Request Simulator::waitForSignal() {
    pollfd entry{signal_fd_, POLLIN, 0};
    if (poll(&entry, 1, TICK_MS) <= 0) return Request::none;
    signalfd_siginfo info{};
    if (read(signal_fd_, &info, sizeof info) != sizeof info) return Request::none;
    switch (info.ssi_signo) {
        case SIGUSR1:
            return Request::unplug;
        case SIGUSR2:
            return Request::replug;
        default:
            return Request::stop;
    }
}

void Simulator::followSchedule(Clock::time_point now) {
    if (next_unplug_ && now >= *next_unplug_ && device_) {
        unplug();
        next_replug_ = now + toDuration(options_.unplug_for);
    }
    if (next_replug_ && now >= *next_replug_ && !device_ && !replug(now)) failed_ = true;
}

// Each plugging in starts a new stretch before the next scheduled unplug.
bool Simulator::replug(Clock::time_point now) {
    next_replug_.reset();
    next_unplug_.reset();
    if (!plug()) return false;
    if (options_.unplug_every) next_unplug_ = now + toDuration(*options_.unplug_every);
    return true;
}

void Simulator::handle(Request request, Clock::time_point now) {
    if (request == Request::unplug) {
        // Stays out until asked back, whatever the schedule says.
        unplug();
        next_replug_.reset();
        next_unplug_.reset();
    }
    if (request == Request::replug && !device_ && !replug(now)) failed_ = true;
}

// The adapter keeps polling while unplugged; what it sends then is lost.
void Simulator::send(Clock::time_point now) {
    const double seconds = std::chrono::duration<double>(now - start_).count();
    const std::string bytes = stream_.due(seconds);
    if (!device_) return;
    pacer_.enqueue(bytes, now);
    device_->write(pacer_.take(now));
}

int Simulator::run() {
    start_ = Clock::now();
    if (!replug(start_)) return 1;
    const auto end =
        options_.duration ? std::optional(start_ + toDuration(*options_.duration)) : std::nullopt;
    while (!failed_) {
        const Clock::time_point now = Clock::now();
        if (end && now >= *end) break;
        followSchedule(now);
        send(now);
        const Request request = waitForSignal();
        if (request == Request::stop) break;
        handle(request, Clock::now());
    }
    unplug();
    return failed_ ? 1 : 0;
}

}  // namespace

int runSimulator(const Options& options, AdapterStream stream, int signal_fd) {
    Simulator simulator(options, std::move(stream), signal_fd);
    return simulator.run();
}

}  // namespace ostrel::adapter_sim
