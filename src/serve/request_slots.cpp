#include "request_slots.h"

#include <algorithm>

namespace ostrel::serve {

namespace {

// A browser sends its whole request head at once: a peer that has not done
// so by then only holds a slot.
constexpr int HEAD_TIMEOUT_MS = 2000;
constexpr int ANSWER_TIMEOUT_MS = 10000;  // to read the answer once the head is in

}  // namespace

bool RequestSlots::freeASlot() {
    std::erase_if(requests_, [](const Request& request) { return !request.socket; });
    if (requests_.size() < MAX_REQUESTS) return true;
    const auto waiting = std::find_if(requests_.begin(), requests_.end(),
                                      [](const Request& request) { return !request.head_read; });
    if (waiting == requests_.end()) return false;
    QTcpSocket* oldest = waiting->socket;
    requests_.erase(waiting);
    oldest->abort();
    oldest->deleteLater();
    return true;
}

void RequestSlots::take(QTcpSocket* socket) {
    auto* timeout = new QTimer(socket);
    timeout->setSingleShot(true);
    QObject::connect(timeout, &QTimer::timeout, socket, [socket] {
        socket->abort();
        socket->deleteLater();
    });
    timeout->start(HEAD_TIMEOUT_MS);
    requests_.push_back(Request{socket, timeout, false});
}

void RequestSlots::headRead(QTcpSocket* socket) {
    for (Request& request : requests_) {
        if (request.socket != socket) continue;
        request.head_read = true;
        if (request.timeout) request.timeout->start(ANSWER_TIMEOUT_MS);
    }
}

void RequestSlots::handOver(QTcpSocket* socket) {
    for (Request& request : requests_) {
        if (request.socket != socket || !request.timeout) continue;
        request.timeout->stop();
        request.timeout->deleteLater();
    }
    release(socket);
}

void RequestSlots::release(QTcpSocket* socket) {
    std::erase_if(requests_, [socket](const Request& request) { return request.socket == socket; });
}

}  // namespace ostrel::serve
