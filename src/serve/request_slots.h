#pragma once

#include <QPointer>
#include <QTcpSocket>
#include <QTimer>
#include <cstddef>
#include <vector>

// The plain HTTP connections the server answers at once, each in a slot of
// its own with a time limit, so that peers that only hold connections open
// cannot keep a real page out. Lives on the server thread.
namespace ostrel::serve {

inline constexpr std::size_t MAX_REQUESTS = 32;  // plain HTTP connections open at once

class RequestSlots {
public:
    // Makes room for a new connection. When every slot is taken, the
    // connection that has waited longest without sending its head gives its
    // slot up (and is closed); false when every slot holds a head.
    bool freeASlot();
    // Gives `socket` a slot and limits how long it may take to send its head;
    // a connection over its time is closed.
    void take(QTcpSocket* socket);
    // The head is in: the connection has longer to read its answer.
    void headRead(QTcpSocket* socket);
    // The connection leaves its slot, to be answered and closed within its
    // time limit.
    void release(QTcpSocket* socket);
    // The connection leaves its slot and its time limit: another object
    // takes it on.
    void handOver(QTcpSocket* socket);

private:
    struct Request {
        QPointer<QTcpSocket> socket;
        QPointer<QTimer> timeout;  // the socket's child
        bool head_read = false;    // false: still waiting for its head
    };

    std::vector<Request> requests_;  // in the order they arrived
};

}  // namespace ostrel::serve
