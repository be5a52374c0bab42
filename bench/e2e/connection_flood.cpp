#include "connection_flood.h"

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstring>

#include "page_client.h"

namespace ostrel::e2e {

namespace {

using Clock = std::chrono::steady_clock;
using namespace std::chrono_literals;

constexpr int IDLE_PEERS = 200;
constexpr int SLOW_PEERS = 50;
constexpr auto SLOW_BYTE_EVERY = 500ms;
// A peer the program closed comes back after this long, as a client that
// retries would; coming back at once would measure the kernel's listen
// queue under a connection storm instead.
constexpr auto REOPEN_AFTER = 1s;
constexpr auto PROBE_EVERY = 2s;
constexpr timeval ANSWER_WITHIN{2, 0};

struct Peer {
    int fd = -1;
    bool slow = false;
    std::size_t sent = 0;
    Clock::time_point last_byte{};
    Clock::time_point closed_at{};
};

// A connection that does not wait for the program to accept it.
int connectWithoutWaiting(int port) {
    const int fd = socket(AF_INET, SOCK_STREAM | SOCK_NONBLOCK, 0);
    if (fd < 0) return -1;
    const sockaddr_in address = loopbackAddress(port);
    if (connect(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address) != 0 &&
        errno != EINPROGRESS) {
        close(fd);
        return -1;
    }
    return fd;
}

// A request head that never ends: its last header line grows forever.
char slowHeadByte(std::size_t index, const std::string& start) {
    return index < start.size() ? start[index] : 'a';
}

void reopen(Peer& peer, int port) {
    peer.fd = connectWithoutWaiting(port);
    peer.sent = 0;
    peer.last_byte = Clock::now();
}

// True while the peer's connection is open; drains whatever the program sent.
bool stillOpen(const Peer& peer) {
    char buffer[4096];
    const ssize_t got = recv(peer.fd, buffer, sizeof buffer, MSG_DONTWAIT);
    return got > 0 || (got < 0 && (errno == EAGAIN || errno == EWOULDBLOCK));
}

int blockingConnection(int port) {
    const int fd = socket(AF_INET, SOCK_STREAM, 0);
    if (fd < 0) return -1;
    setsockopt(fd, SOL_SOCKET, SO_RCVTIMEO, &ANSWER_WITHIN, sizeof ANSWER_WITHIN);
    setsockopt(fd, SOL_SOCKET, SO_SNDTIMEO, &ANSWER_WITHIN, sizeof ANSWER_WITHIN);
    const sockaddr_in address = loopbackAddress(port);
    if (connect(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address) != 0) {
        close(fd);
        return -1;
    }
    return fd;
}

// Sends `request` on a new connection and reads until `enough` says the
// answer is complete; returns the answer, empty when it failed.
template <typename Enough>
std::string exchange(int port, const std::string& request, Enough enough) {
    const int fd = blockingConnection(port);
    if (fd < 0) return {};
    std::string answer;
    if (send(fd, request.data(), request.size(), MSG_NOSIGNAL) ==
        static_cast<ssize_t>(request.size())) {
        char buffer[16384];
        while (!enough(answer)) {
            const ssize_t got = recv(fd, buffer, sizeof buffer, 0);
            if (got <= 0) break;
            answer.append(buffer, static_cast<std::size_t>(got));
        }
    }
    close(fd);
    return enough(answer) ? answer : std::string();
}

std::string hostLine(int port) {
    return "Host: 127.0.0.1:" + std::to_string(port) + "\r\n";
}

double millisecondsSince(Clock::time_point start) {
    return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

// Says what a failed probe got, so that a run tells refusals from cut-offs.
double failedProbe(const std::string& path, const std::string& answer, Clock::time_point start) {
    const std::string first_line = answer.substr(0, answer.find('\r'));
    std::fprintf(stderr, "flood: %s failed after %.1f ms: %s\n", path.c_str(),
                 millisecondsSince(start), first_line.empty() ? "no answer" : first_line.c_str());
    return -1;
}

// The page, its script and its style, each on a connection of its own as a
// browser opening the page fresh would.
double pageLoad(int port) {
    const auto start = Clock::now();
    for (const char* path : {"/", "/page.js", "/page.css"}) {
        const std::string request = std::string("GET ") + path + " HTTP/1.1\r\n" + hostLine(port) +
                                    "Connection: close\r\n\r\n";
        const std::string answer = exchange(port, request, [](const std::string& so_far) {
            const std::size_t head_end = so_far.find("\r\n\r\n");
            if (head_end == std::string::npos) return false;
            const std::size_t length_at = so_far.find("Content-Length: ");
            if (length_at == std::string::npos || length_at > head_end) return true;
            const std::size_t length = std::strtoul(so_far.c_str() + length_at + 16, nullptr, 10);
            return so_far.size() >= head_end + 4 + length;
        });
        if (answer.rfind("HTTP/1.1 200", 0) != 0) return failedProbe(path, answer, start);
    }
    return millisecondsSince(start);
}

double websocketHandshake(int port) {
    const auto start = Clock::now();
    const std::string request = "GET /ws HTTP/1.1\r\n" + hostLine(port) +
                                "Upgrade: websocket\r\nConnection: Upgrade\r\n"
                                "Sec-WebSocket-Key: dGhlIHNhbXBsZSBub25jZQ==\r\n"
                                "Sec-WebSocket-Version: 13\r\n\r\n";
    const std::string answer = exchange(port, request, [](const std::string& so_far) {
        return so_far.find("\r\n\r\n") != std::string::npos;
    });
    if (answer.rfind("HTTP/1.1 101", 0) != 0) return failedProbe("/ws", answer, start);
    return millisecondsSince(start);
}

double median(std::vector<double> values) {
    if (values.empty()) return 0;
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

double largest(const std::vector<double>& values) {
    return values.empty() ? 0 : *std::max_element(values.begin(), values.end());
}

}  // namespace

ConnectionFlood::ConnectionFlood(int port)
    : port_(port), holder_([this] { holdSlots(); }), prober_([this] { probeThePage(); }) {}

ConnectionFlood::~ConnectionFlood() {
    stop_ = true;
    holder_.join();
    prober_.join();
}

FloodFigures ConnectionFlood::figures() const {
    const std::lock_guard lock(mutex_);
    FloodFigures copy = figures_;
    copy.reopened = reopened_;
    return copy;
}

void ConnectionFlood::holdSlots() {
    std::vector<Peer> peers(IDLE_PEERS + SLOW_PEERS);
    for (std::size_t i = 0; i < peers.size(); ++i) {
        peers[i].slow = i >= IDLE_PEERS;
        reopen(peers[i], port_);
    }
    const std::string slow_start = "GET / HTTP/1.1\r\n" + hostLine(port_) + "X-Slow: ";
    while (!stop_) {
        std::this_thread::sleep_for(100ms);
        for (Peer& peer : peers) {
            if (peer.fd >= 0 && !stillOpen(peer)) {
                close(peer.fd);
                peer.fd = -1;
                peer.closed_at = Clock::now();
            }
            if (peer.fd < 0) {
                if (Clock::now() - peer.closed_at < REOPEN_AFTER) continue;
                reopen(peer, port_);
                ++reopened_;
                continue;
            }
            if (!peer.slow || Clock::now() - peer.last_byte < SLOW_BYTE_EVERY) continue;
            const char byte = slowHeadByte(peer.sent, slow_start);
            if (send(peer.fd, &byte, 1, MSG_NOSIGNAL | MSG_DONTWAIT) == 1) ++peer.sent;
            peer.last_byte = Clock::now();
        }
    }
    for (Peer& peer : peers) {
        if (peer.fd >= 0) close(peer.fd);
    }
}

void ConnectionFlood::probeThePage() {
    // Let the flood take every slot first.
    auto next = Clock::now() + PROBE_EVERY;
    while (!stop_) {
        if (Clock::now() < next) {
            std::this_thread::sleep_for(50ms);
            continue;
        }
        next += PROBE_EVERY;
        recordProbe(pageLoad(port_), websocketHandshake(port_));
    }
}

void ConnectionFlood::recordProbe(double page_ms, double websocket_ms) {
    const std::lock_guard lock(mutex_);
    for (auto [ms, into] :
         {std::pair{page_ms, &figures_.page_ms}, std::pair{websocket_ms, &figures_.websocket_ms}}) {
        if (ms < 0 || ms > 1000) {
            ++figures_.failed;
        }
        if (ms >= 0) into->push_back(ms);
    }
}

std::string floodSummary(const FloodFigures& figures) {
    char text[256];
    std::snprintf(text, sizeof text,
                  "flood (%d idle, %d slow peers, %lld reopened): page load median %.1f max "
                  "%.1f ms over %zu, WebSocket median %.1f max %.1f ms over %zu, %d failed or "
                  "over 1 s",
                  IDLE_PEERS, SLOW_PEERS, figures.reopened, median(figures.page_ms),
                  largest(figures.page_ms), figures.page_ms.size(), median(figures.websocket_ms),
                  largest(figures.websocket_ms), figures.websocket_ms.size(), figures.failed);
    return text;
}

}  // namespace ostrel::e2e
