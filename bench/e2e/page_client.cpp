/*
 * Keeps one WebSocket connection to the program open and counts the bytes that arrive. A thread
 * started by the constructor connects, sends the upgrade request and then reads until told to stop
 * or until the connection ends. It shares only two atomics with its owner: the stop flag and the
 * byte count. Messages are not parsed and failures are not reported; the count just stops growing.
 */
#include "page_client.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <cstring>
#include <stdexcept>
#include <string>
#include <thread>

namespace ostrel::e2e {

namespace {

// The program answers only requests that name it as they reached it, port
// included.
std::string handshake(int port) {
    return "GET /ws HTTP/1.1\r\nHost: 127.0.0.1:" + std::to_string(port) +
           "\r\nUpgrade: websocket\r\nConnection: Upgrade\r\n"
           "Sec-WebSocket-Key: dGhlIHNhbXBsZSBub25jZQ==\r\nSec-WebSocket-Version: 13\r\n\r\n";
}

// The program may still be starting its server: tries for a few seconds.
int connectTo(int port) {
    const sockaddr_in address = loopbackAddress(port);
    // Up to 100 attempts 50 ms apart, about 5 s, each on a new socket because one whose connect
    // failed cannot be relied on for another try.
    for (int attempt = 0; attempt < 100; ++attempt) {
        const int fd = socket(AF_INET, SOCK_STREAM, 0);
        if (fd < 0) return -1;
        if (connect(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address) == 0) {
            return fd;
        }
        close(fd);
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    return -1;
}

}  // namespace

sockaddr_in loopbackAddress(int port) {
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_port = htons(static_cast<uint16_t>(port));
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    return address;
}

int freeLoopbackPort() {
    const int fd = socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address = loopbackAddress(0);
    socklen_t length = sizeof address;
    // Binding to port 0 lets the kernel choose a free port, which getsockname then reads back.
    if (fd < 0 || bind(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address) != 0 ||
        getsockname(fd, reinterpret_cast<sockaddr*>(&address), &length) != 0) {
        if (fd >= 0) close(fd);
        throw std::runtime_error("no free loopback port");
    }
    close(fd);
    return ntohs(address.sin_port);
}

// The thread uses both atomics at once, so thread_ must stay the last member declared.
PageClient::PageClient(int port) : thread_([this, port] { read(port); }) {}

PageClient::~PageClient() {
    stop_ = true;
    thread_.join();
}

void PageClient::read(int port) {
    const int fd = connectTo(port);
    if (fd < 0) return;
    const std::string request = handshake(port);
    if (write(fd, request.data(), request.size()) == static_cast<ssize_t>(request.size())) {
        char buffer[65536];
        while (!stop_) {
            pollfd readable{fd, POLLIN, 0};
            // The 20 ms timeout brings the loop back to the stop flag even when nothing arrives,
            // so the destructor's join is not held up by a quiet connection.
            if (poll(&readable, 1, 20) <= 0) continue;
            const ssize_t got = ::read(fd, buffer, sizeof buffer);
            if (got <= 0) break;
            received_ += got;
        }
    }
    close(fd);
}

}  // namespace ostrel::e2e
