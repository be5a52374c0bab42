#pragma once

#include <netinet/in.h>

#include <atomic>
#include <thread>

// A browser-source page as streaming software keeps it open: connected to
// the program's WebSocket on the loopback address, reading every message it
// is sent, on a thread of its own, so that the window is measured with a
// client to feed.
namespace ostrel::e2e {

// 127.0.0.1 at `port`.
sockaddr_in loopbackAddress(int port);

// A loopback port that was free a moment ago, for the program to serve on.
int freeLoopbackPort();

class PageClient final {
public:
    explicit PageClient(int port);
    ~PageClient();
    PageClient(const PageClient&) = delete;
    PageClient& operator=(const PageClient&) = delete;

    // Bytes received since connecting (the handshake's answer included).
    long long received() const { return received_; }

private:
    void read(int port);

    std::atomic<bool> stop_{false};
    std::atomic<long long> received_{0};
    std::thread thread_;
};

}  // namespace ostrel::e2e
