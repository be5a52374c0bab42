#pragma once

#include <atomic>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

// Peers that try to hold every connection slot of the program's browser
// source, and the real page loading beside them: 200 connections that never
// send a byte and 50 that send their request head a byte at a time and never
// finish it, each opened again a second after the program closes it. Every
// 2 s a fresh page load (the page, its script and its style) and a fresh
// WebSocket handshake are timed from the first connect to the last answer.
namespace ostrel::e2e {

struct FloodFigures {
    std::vector<double> page_ms;       // page loads that were answered 200 three times
    std::vector<double> websocket_ms;  // handshakes answered 101
    int failed = 0;                    // refused, cut off, or not answered within 2 s
    long long reopened = 0;            // flood connections the program closed
};

class ConnectionFlood final {
public:
    explicit ConnectionFlood(int port);
    ~ConnectionFlood();
    ConnectionFlood(const ConnectionFlood&) = delete;
    ConnectionFlood& operator=(const ConnectionFlood&) = delete;

    FloodFigures figures() const;

private:
    void holdSlots();
    void probeThePage();
    void recordProbe(double page_ms, double websocket_ms);

    int port_;
    std::atomic<bool> stop_{false};
    std::atomic<long long> reopened_{0};
    mutable std::mutex mutex_;
    FloodFigures figures_;
    std::thread holder_;
    std::thread prober_;
};

// "flood: …" with the medians and largest times of both probes.
std::string floodSummary(const FloodFigures& figures);

}  // namespace ostrel::e2e
