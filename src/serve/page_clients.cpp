#include "page_clients.h"

#include <algorithm>

namespace ostrel::serve {

namespace {

using namespace std::chrono_literals;

// A page that has this much of its frames still waiting, or has had any
// waiting for this long, no longer keeps up and is dropped.
constexpr qint64 MAX_BACKLOG = 256 * 1024;
constexpr auto MAX_BEHIND = 2s;
// Pages send nothing that matters; anything larger is a misbehaving peer.
constexpr quint64 MAX_INCOMING = 4096;

}  // namespace

void PageClients::add(std::unique_ptr<QWebSocket> page) {
    QWebSocket* socket = page.get();
    socket->setMaxAllowedIncomingFrameSize(MAX_INCOMING);
    socket->setMaxAllowedIncomingMessageSize(MAX_INCOMING);
    const QMetaObject::Connection closed = QObject::connect(
        socket, &QWebSocket::disconnected, socket, [this, socket] { drop(socket); });
    clients_.push_back(Client{std::move(page), closed, false, {}});
    if (!last_message_.isEmpty()) {
        socket->sendTextMessage(last_message_);
        socket->flush();
    }
}

// Called from the page's own signal too: the page goes once that is done.
void PageClients::drop(QWebSocket* socket) {
    const auto found =
        std::find_if(clients_.begin(), clients_.end(),
                     [socket](const Client& client) { return client.socket.get() == socket; });
    if (found == clients_.end()) return;
    std::unique_ptr<QWebSocket> dropped = std::move(found->socket);
    QObject::disconnect(found->closed);
    clients_.erase(found);
    dropped->abort();
    dropped.release()->deleteLater();
}

bool PageClients::fallenBehind(Client& client, Clock::time_point now) {
    const qint64 backlog = client.socket->bytesToWrite();
    if (backlog == 0) {
        client.behind = false;
        return false;
    }
    if (backlog > MAX_BACKLOG) return true;
    if (!client.behind) {
        client.behind = true;
        client.behind_since = now;
    }
    return now - client.behind_since > MAX_BEHIND;
}

void PageClients::broadcast(const std::string& message) {
    last_message_ = QString::fromStdString(message);
    const Clock::time_point now = Clock::now();
    std::vector<QWebSocket*> dropped;
    for (Client& client : clients_) {
        if (fallenBehind(client, now)) {
            dropped.push_back(client.socket.get());
            continue;
        }
        client.socket->sendTextMessage(last_message_);
        client.socket->flush();
    }
    for (QWebSocket* socket : dropped) drop(socket);
}

void PageClients::closeAll() {
    for (Client& client : clients_) {
        QObject::disconnect(client.closed);
        client.socket->abort();
    }
    clients_.clear();
}

}  // namespace ostrel::serve
