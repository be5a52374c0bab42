#include "server_worker.h"

#include <QFile>
#include <QPointer>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTimer>
#include <QUrl>
#include <QWebSocket>
#include <QWebSocketServer>

namespace ostrel::serve {

namespace {

using namespace std::chrono_literals;

constexpr std::size_t MAX_REQUESTS = 32;  // plain HTTP connections open at once
// Connections the kernel holds until the server takes them. With Qt's 50, a
// burst of peers that only connect fills the queue, and the real page's
// connection is dropped and retried by its client after a second or more.
constexpr int LISTEN_BACKLOG = 1024;
// A browser sends its whole request head at once: a peer that has not done
// so by then only holds a slot.
constexpr int HEAD_TIMEOUT_MS = 2000;
constexpr int ANSWER_TIMEOUT_MS = 10000;  // to read the answer once the head is in
constexpr qint64 MAX_FILE_SIZE = 64 * 1024 * 1024;
// A page that has this much of its frames still waiting, or has had any
// waiting for this long, no longer keeps up and is dropped.
constexpr qint64 MAX_BACKLOG = 256 * 1024;
constexpr auto MAX_BEHIND = 2s;
// The kernel's buffer for a page is kept small, so that a page that stops
// reading shows as a backlog here within a few frames.
constexpr int SEND_BUFFER_SIZE = 64 * 1024;
// Pages send nothing that matters; anything larger is a misbehaving peer.
constexpr quint64 MAX_INCOMING = 4096;

struct PageFile {
    const char* path;
    const char* resource;
    const char* type;
};

constexpr PageFile PAGE_FILES[] = {
    {"/", ":/ostrel/page/index.html", "text/html; charset=utf-8"},
    {"/index.html", ":/ostrel/page/index.html", "text/html; charset=utf-8"},
    {"/page.js", ":/ostrel/page/page.js", "text/javascript; charset=utf-8"},
    {"/page.css", ":/ostrel/page/page.css", "text/css; charset=utf-8"},
};

QByteArray imageType(const std::string& path) {
    const QByteArray name = QByteArray::fromStdString(path).toLower();
    if (name.endsWith(".png")) return "image/png";
    if (name.endsWith(".jpg") || name.endsWith(".jpeg")) return "image/jpeg";
    if (name.endsWith(".gif")) return "image/gif";
    if (name.endsWith(".bmp")) return "image/bmp";
    if (name.endsWith(".webp")) return "image/webp";
    return "application/octet-stream";
}

// Answers and closes: one request per connection keeps the server simple.
void respond(QTcpSocket* socket, int status, const char* reason, const QByteArray& type,
             const QByteArray& body, bool with_body = true) {
    QByteArray head = "HTTP/1.1 " + QByteArray::number(status) + ' ' + reason + "\r\n";
    head += "Content-Type: " + type + "\r\n";
    head += "Content-Length: " + QByteArray::number(body.size()) + "\r\n";
    head += "Cache-Control: no-store\r\nX-Content-Type-Options: nosniff\r\n";
    head += "Connection: close\r\n\r\n";
    socket->readAll();  // unread input would make the close a reset that loses the answer
    socket->write(head);
    if (with_body) socket->write(body);
    socket->disconnectFromHost();
}

const PageFile* pageFile(const std::string& path) {
    for (const PageFile& file : PAGE_FILES) {
        if (path == file.path) return &file;
    }
    return nullptr;
}

// The page asks for its script and style with the token it was opened with,
// so that they load wherever the token is asked of every request.
QByteArray withToken(QByteArray page, const std::string& token) {
    if (token.empty()) return page;
    const QByteArray query = "?token=" + QUrl::toPercentEncoding(QString::fromStdString(token));
    page.replace("\"page.css\"", "\"page.css" + query + "\"");
    page.replace("\"page.js\"", "\"page.js" + query + "\"");
    return page;
}

QTimer* requestTimer(QTcpSocket* socket) {
    return socket->findChild<QTimer*>(QStringLiteral("request timeout"));
}

}  // namespace

ServerWorker::ServerWorker(ServeOptions options, SkinFiles files)
    : options_(std::move(options)), files_(std::move(files)) {}

ServerWorker::~ServerWorker() = default;

common::Result<int> ServerWorker::listen() {
    listener_ = new QTcpServer(this);
    upgrader_ =
        new QWebSocketServer(QStringLiteral("Ostrel"), QWebSocketServer::NonSecureMode, this);
    connect(listener_, &QTcpServer::newConnection, this, &ServerWorker::acceptConnections);
    connect(upgrader_, &QWebSocketServer::newConnection, this, &ServerWorker::addClients);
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
    for (Client& client : clients_) {
        client.socket->disconnect(this);
        client.socket->abort();
        delete client.socket;
    }
    clients_.clear();
    delete upgrader_;
    upgrader_ = nullptr;
    delete listener_;  // with its pending and open request connections
    listener_ = nullptr;
}

void ServerWorker::acceptConnections() {
    while (QTcpSocket* socket = listener_->nextPendingConnection()) {
        if (!freeASlot()) {
            socket->abort();
            socket->deleteLater();
            continue;
        }
        startRequest(socket);
    }
}

// When every slot is taken, the connection that has waited longest without
// sending its head gives its slot up: peers that only hold connections open
// cannot keep a real page out, whose request follows its connection at once.
bool ServerWorker::freeASlot() {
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

void ServerWorker::startRequest(QTcpSocket* socket) {
    requests_.push_back(Request{socket, false});
    connect(socket, &QTcpSocket::disconnected, socket, &QObject::deleteLater);
    connect(socket, &QTcpSocket::readyRead, this, [this, socket] { readRequest(socket); });
    auto* timeout = new QTimer(socket);
    timeout->setObjectName(QStringLiteral("request timeout"));
    timeout->setSingleShot(true);
    connect(timeout, &QTimer::timeout, socket, [socket] {
        socket->abort();
        socket->deleteLater();
    });
    timeout->start(HEAD_TIMEOUT_MS);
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
            headRead(socket);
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

void ServerWorker::headRead(QTcpSocket* socket) {
    disconnect(socket, &QTcpSocket::readyRead, this, nullptr);
    for (Request& request : requests_) {
        if (request.socket == socket) request.head_read = true;
    }
    if (QTimer* timeout = requestTimer(socket)) timeout->start(ANSWER_TIMEOUT_MS);
}

// A refused connection is answered and closed, and its slot is free at once.
void ServerWorker::refuse(QTcpSocket* socket, int status, const char* reason) {
    disconnect(socket, &QTcpSocket::readyRead, this, nullptr);
    releaseSlot(socket);
    respond(socket, status, reason, "text/plain; charset=utf-8", QByteArray(reason) + "\n");
}

void ServerWorker::releaseSlot(QTcpSocket* socket) {
    std::erase_if(requests_, [socket](const Request& request) { return request.socket == socket; });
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
        if (clients_.size() >= MAX_CLIENTS) return refuse(socket, 503, "Service Unavailable");
        upgrade(socket);
        return;
    }
    serveFile(socket, request);
}

void ServerWorker::serveFile(QTcpSocket* socket, const HttpRequest& request) {
    const bool with_body = request.method == "GET";
    if (const PageFile* page = pageFile(request.path)) {
        QFile file(QString::fromUtf8(page->resource));
        file.open(QIODevice::ReadOnly);
        respond(socket, 200, "OK", page->type, withToken(file.readAll(), options_.token),
                with_body);
        return;
    }
    const std::optional<std::string> path = files_.fileFor(request.path);
    if (!path) return refuse(socket, 404, "Not Found");
    QFile file(QString::fromStdString(*path));
    if (!file.open(QIODevice::ReadOnly) || file.size() > MAX_FILE_SIZE) {
        return refuse(socket, 404, "Not Found");
    }
    respond(socket, 200, "OK", imageType(*path), file.readAll(), with_body);
}

void ServerWorker::upgrade(QTcpSocket* socket) {
    disconnect(socket, nullptr, this, nullptr);
    disconnect(socket, &QTcpSocket::disconnected, socket, &QObject::deleteLater);
    delete requestTimer(socket);
    releaseSlot(socket);
    socket->setSocketOption(QAbstractSocket::SendBufferSizeSocketOption, SEND_BUFFER_SIZE);
    forgetClosedHandovers();
    handed_over_.emplace_back(socket);
    upgrader_->handleConnection(socket);
}

// A connection whose handshake failed was closed by the upgrader but stays
// the listener's child: it is deleted here, before it piles up.
void ServerWorker::forgetClosedHandovers() {
    for (QPointer<QTcpSocket>& socket : handed_over_) {
        if (socket && socket->state() == QAbstractSocket::UnconnectedState) delete socket.data();
    }
    std::erase_if(handed_over_, [](const QPointer<QTcpSocket>& socket) { return !socket; });
}

// The connection under a new page's WebSocket becomes its child, so that
// it goes when the page goes, whoever else may also think it owns it.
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
        if (clients_.size() >= MAX_CLIENTS) {
            socket->abort();
            socket->deleteLater();
            continue;
        }
        socket->setParent(this);
        adoptConnection(socket);
        socket->setMaxAllowedIncomingFrameSize(MAX_INCOMING);
        socket->setMaxAllowedIncomingMessageSize(MAX_INCOMING);
        connect(socket, &QWebSocket::disconnected, this, [this, socket] { dropClient(socket); });
        Client client;
        client.socket = socket;
        clients_.push_back(client);
        if (!last_message_.isEmpty()) {
            socket->sendTextMessage(last_message_);
            socket->flush();
        }
    }
}

void ServerWorker::dropClient(QWebSocket* socket) {
    const auto found =
        std::find_if(clients_.begin(), clients_.end(),
                     [socket](const Client& client) { return client.socket == socket; });
    if (found == clients_.end()) return;
    clients_.erase(found);
    socket->disconnect(this);
    socket->abort();
    socket->deleteLater();
}

bool ServerWorker::fallenBehind(Client& client, Clock::time_point now) {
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

void ServerWorker::broadcast(const std::string& message, Clock::time_point published) {
    last_message_ = QString::fromStdString(message);
    const Clock::time_point now = Clock::now();
    std::vector<QWebSocket*> dropped;
    for (Client& client : clients_) {
        if (fallenBehind(client, now)) {
            dropped.push_back(client.socket);
            continue;
        }
        client.socket->sendTextMessage(last_message_);
        client.socket->flush();
    }
    for (QWebSocket* socket : dropped) dropClient(socket);
    if (options_.on_sent) options_.on_sent(Clock::now() - published);
}

}  // namespace ostrel::serve
