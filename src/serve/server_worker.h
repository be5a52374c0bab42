#pragma once

#include <QObject>
#include <QPointer>
#include <QTcpSocket>
#include <chrono>
#include <memory>
#include <optional>
#include <vector>

#include "browser_source.h"
#include "http_request.h"
#include "page_clients.h"
#include "request_guard.h"
#include "request_slots.h"

class QTcpServer;
class QWebSocket;
class QWebSocketServer;

// The server's objects and connections, living on the server thread. Every
// method below runs there. The worker listens, gives each request a slot,
// routes it, and hands WebSocket upgrades on to the pages it serves.
namespace ostrel::serve {

class ServerWorker final : public QObject {
    Q_OBJECT

public:
    using Clock = PageClients::Clock;

    ServerWorker(ServeOptions options, SkinFiles files);
    ~ServerWorker() override;

    // Listens; the bound port, or the network library's reason.
    common::Result<int> listen();
    void broadcast(const std::string& message, Clock::time_point published);
    void serveFiles(SkinFiles files) { files_ = std::move(files); }
    // Closes the listener and every connection.
    void closeAll();

private:
    void acceptConnections();
    void readRequest(QTcpSocket* socket);
    bool refusedOnItsLine(QTcpSocket* socket, const QByteArray& received);
    void refuse(QTcpSocket* socket, int status, const char* reason);
    void route(QTcpSocket* socket, const HttpRequest& request);
    void serveFile(QTcpSocket* socket, const HttpRequest& request);
    void upgrade(QTcpSocket* socket);
    void forgetClosedHandovers();
    void addClients();
    void adoptConnection(QWebSocket* page);

    ServeOptions options_;
    SkinFiles files_;
    std::optional<RequestGuard> guard_;  // from the moment the port is known
    // Made on the server thread by listen(), and ended there by closeAll().
    std::unique_ptr<QTcpServer> listener_;  // the parent of every accepted connection
    std::unique_ptr<QWebSocketServer> upgrader_;
    RequestSlots requests_;
    PageClients pages_;
    std::vector<QPointer<QTcpSocket>> handed_over_;  // in the upgrader's hands
};

}  // namespace ostrel::serve
