#include "request_guard.h"

#include <QString>
#include <algorithm>

#include "serve_address.h"

namespace ostrel::serve {

namespace {

using namespace std::chrono_literals;

// How long a failed Host lookup trusts the list of interface addresses.
constexpr auto LOOK_UP_AGAIN_AFTER = 5s;

std::string lowered(const std::string& text) {
    return QString::fromStdString(text).toLower().toStdString();
}

// 127.0.0.1 and ::1: the streaming software on this computer may name it localhost.
bool isDefaultLoopback(const std::string& address) {
    return !tokenRequired(address);
}

}  // namespace

RequestGuard::RequestGuard(std::string address, int port)
    : address_(std::move(address)), port_(port) {
    lookUpNames();
}

void RequestGuard::lookUpNames() {
    names_.clear();
    const std::vector<std::string> addresses = reachableAddresses(address_);
    for (const std::string& address : addresses) names_.push_back(hostAndPort(address, port_));
    if (std::any_of(addresses.begin(), addresses.end(), isDefaultLoopback)) {
        for (const char* name : {"localhost", "127.0.0.1", "::1"}) {
            names_.push_back(hostAndPort(name, port_));
        }
    }
    // A browser leaves out the port it does not need to name.
    if (port_ == 80) {
        for (std::size_t i = 0, count = names_.size(); i < count; ++i) {
            names_.push_back(names_[i].substr(0, names_[i].rfind(':')));
        }
    }
    for (std::string& name : names_) name = lowered(name);
    looked_up_ = std::chrono::steady_clock::now();
}

bool RequestGuard::ownHost(const std::string& host) {
    const std::string name = lowered(host);
    const auto known = [&] {
        return std::find(names_.begin(), names_.end(), name) != names_.end();
    };
    if (known()) return true;
    if (std::chrono::steady_clock::now() - looked_up_ < LOOK_UP_AGAIN_AFTER) return false;
    lookUpNames();
    return known();
}

bool RequestGuard::ownOrigin(const std::string& origin, const std::string& host) {
    return origin.empty() || lowered(origin) == "http://" + lowered(host);
}

}  // namespace ostrel::serve
