#pragma once

#include <chrono>
#include <string>
#include <vector>

// Which Host and Origin headers belong to the browser source's own page.
// A page on another site can make the browser send requests here, and
// through DNS rebinding even under a name of its own: only requests naming
// this server, and WebSocket upgrades from its own page, are let in.
namespace ostrel::serve {

class RequestGuard final {
public:
    // `address` as listened on; `port` the port actually bound.
    RequestGuard(std::string address, int port);

    // The Host header is one of the names the server is reached by: on
    // loopback 127.0.0.1, localhost and [::1]; otherwise the address served
    // on or, for 0.0.0.0 and ::, any address of the machine's interfaces;
    // each with the port. An interface address that is new since the last
    // look is found by looking again, at most every few seconds.
    bool ownHost(const std::string& host);

    // No Origin (not a browser) or the page's own origin, which is the
    // address it was loaded from: "http://" and the (checked) Host header.
    static bool ownOrigin(const std::string& origin, const std::string& host);

private:
    void lookUpNames();

    std::string address_;
    int port_;
    std::vector<std::string> names_;  // in lower case
    std::chrono::steady_clock::time_point looked_up_;
};

}  // namespace ostrel::serve
