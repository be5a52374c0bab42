#include "server_worker.h"

#include <QTcpServer>
#include <QTcpSocket>
#include <QWebSocket>
#include <QWebSocketServer>

#include "routes.h"

namespace ostrel::serve {

namespace {

// Connections the kernel holds until the server takes them. With Qt's 50, a
// burst of peers that only connect fills the queue, and the real page's
// connection is dropped and retried by its client after a second or more.
constexpr int LISTEN_BACKLOG = 1024;
// The kernel's buffer for a page is kept small, so that a page that stops
// reading shows as a backlog here within a few frames.
constexpr int SEND_BUFFER_SIZE = 64 * 1024;

}  // namespace

ServerWorker::ServerWorker(ServeOptions options, SkinFiles files)
    : options_(std::move(options)), files_(std::move(files)) {}

ServerWorker::~ServerWorker() = default;

common::Result<int> ServerWorker::listen() {
    listener_ = std::make_unique<QTcpServer>();
    upgrader_ = std::make_unique<QWebSocketServer>(QStringLiteral("Ostrel"),
                                                   QWebSocketServer::NonSecureMode);
    connect(listener_.get(), &QTcpServer::newConnection, this, &ServerWorker::acceptConnections);
    connect(upgrader_.get(), &QWebSocketServer::newConnection, this, &ServerWorker::addClients);
    const QHostAddress address(QString::fromStdString(options_.where.address));
    listener_->setListenBacklogSize(LISTEN_BACKLOG);
    if (!listener_->listen(address, static_cast<quint16>(options_.where.port))) {
        return {.error = listener_->errorString().toStdString()};
    }
    guard_.emplace(options_.where.address, listener_->serverPort());
    return common::success<int>(listener_->serverPort());
}

void ServerWorker::closeAll() {
    if (listener_) listener_->close();
    pages_.closeAll();
    upgrader_.reset();
    listener_.reset();  // with its pending and open request connections
}

void ServerWorker::acceptConnections() {
    while (QTcpSocket* socket = listener_->nextPendingConnection()) {
        if (!requests_.freeASlot()) {
            socket->abort();
            socket->deleteLater();
            continue;
        }
        requests_.take(socket);
        connect(socket, &QTcpSocket::disconnected, socket, &QObject::deleteLater);
        connect(socket, &QTcpSocket::readyRead, this, [this, socket] { readRequest(socket); });
    }
}

void ServerWorker::readRequest(QTcpSocket* socket) {
    // Peeked, not read: a WebSocket upgrade hands the whole request on.
    const QByteArray received = socket->peek(MAX_REQUEST_HEAD);
    if (refusedOnItsLine(socket, received)) return;
    HttpRequest request;
    switch (parseRequestHead(received, request)) {
        case HeadStatus::incomplete:
            return;
        case HeadStatus::too_large:
            return refuse(socket, 431, "Request Header Fields Too Large");
        case HeadStatus::malformed:
            return refuse(socket, 400, "Bad Request");
        case HeadStatus::complete:
            disconnect(socket, &QTcpSocket::readyRead, this, nullptr);
            requests_.headRead(socket);
            route(socket, request);
            return;
    }
}

// Where a token is asked, a request without it is refused as soon as its
// first line is in, without waiting for (and holding a slot until) the rest.
bool ServerWorker::refusedOnItsLine(QTcpSocket* socket, const QByteArray& received) {
    if (options_.token.empty()) return false;
    HttpRequest line;
    if (parseRequestLine(received, line) != HeadStatus::complete) return false;
    if (sameToken(line.token, options_.token)) return false;
    refuse(socket, 403, "Forbidden");
    return true;
}

// A refused connection is answered and closed, and its slot is free at once.
void ServerWorker::refuse(QTcpSocket* socket, int status, const char* reason) {
    disconnect(socket, &QTcpSocket::readyRead, this, nullptr);
    requests_.release(socket);
    respond(socket, status, reason, "text/plain; charset=utf-8", QByteArray(reason) + "\n");
}

void ServerWorker::route(QTcpSocket* socket, const HttpRequest& request) {
    if (request.method != "GET" && request.method != "HEAD") {
        return refuse(socket, 405, "Method Not Allowed");
    }
    if (!guard_->ownHost(request.host)) return refuse(socket, 403, "Forbidden");
    if (request.websocket) {
        if (!RequestGuard::ownOrigin(request.origin, request.host)) {
            return refuse(socket, 403, "Forbidden");
        }
        if (request.path != "/ws") return refuse(socket, 404, "Not Found");
        if (pages_.size() >= MAX_CLIENTS) return refuse(socket, 503, "Service Unavailable");
        upgrade(socket);
        return;
    }
    serveFile(socket, request);
}

void ServerWorker::serveFile(QTcpSocket* socket, const HttpRequest& request) {
    const std::optional<FileAnswer> answer = fileAnswer(request, files_, options_.token);
    if (!answer) return refuse(socket, 404, "Not Found");
    respond(socket, 200, "OK", answer->type, answer->body, request.method == "GET");
}

void ServerWorker::upgrade(QTcpSocket* socket) {
    disconnect(socket, nullptr, this, nullptr);
    disconnect(socket, &QTcpSocket::disconnected, socket, &QObject::deleteLater);
    requests_.handOver(socket);
    socket->setSocketOption(QAbstractSocket::SendBufferSizeSocketOption, SEND_BUFFER_SIZE);
    forgetClosedHandovers();
    handed_over_.emplace_back(socket);
    upgrader_->handleConnection(socket);
}

// A connection whose handshake failed was closed by the upgrader but stays
// the listener's child: it goes here, before such connections pile up.
void ServerWorker::forgetClosedHandovers() {
    std::erase_if(handed_over_, [](const QPointer<QTcpSocket>& socket) {
        if (!socket) return true;
        if (socket->state() != QAbstractSocket::UnconnectedState) return false;
        socket->deleteLater();
        return true;
    });
}

// The upgrader leaves the connection under a page's WebSocket with the
// listener: it becomes the page's child, so that it goes when the page goes.
void ServerWorker::adoptConnection(QWebSocket* page) {
    for (auto it = handed_over_.begin(); it != handed_over_.end(); ++it) {
        QTcpSocket* socket = it->data();
        if (socket && socket->peerPort() == page->peerPort() &&
            socket->peerAddress() == page->peerAddress()) {
            socket->setParent(page);
            handed_over_.erase(it);
            return;
        }
    }
}

void ServerWorker::addClients() {
    while (QWebSocket* socket = upgrader_->nextPendingConnection()) {
        if (pages_.size() >= MAX_CLIENTS) {
            socket->abort();
            socket->deleteLater();
            continue;
        }
        // The page's connection is owned by the pages from here on, not by
        // the upgrader.
        socket->setParent(nullptr);
        adoptConnection(socket);
        pages_.add(std::unique_ptr<QWebSocket>(socket));
    }
}

void ServerWorker::broadcast(const std::string& message, Clock::time_point published) {
    pages_.broadcast(message);
    if (options_.on_sent) options_.on_sent(Clock::now() - published);
}

}  // namespace ostrel::serve
