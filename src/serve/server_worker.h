#pragma once

#include <QObject>
#include <QPointer>
#include <QString>
#include <QTcpSocket>
#include <chrono>
#include <optional>
#include <vector>

#include "browser_source.h"
#include "http_request.h"
#include "request_guard.h"

class QTcpServer;
class QWebSocket;
class QWebSocketServer;

// The server's objects and connections, living on the server thread. Every
// method below runs there.
namespace ostrel::serve {

class ServerWorker final : public QObject {
    Q_OBJECT

public:
    using Clock = std::chrono::steady_clock;

    ServerWorker(ServeOptions options, SkinFiles files);
    ~ServerWorker() override;

    // Listens; the bound port, or the network library's reason.
    common::Result<int> listen();
    void broadcast(const std::string& message, Clock::time_point published);
    void serveFiles(SkinFiles files) { files_ = std::move(files); }
    // Closes the listener and every connection.
    void closeAll();

private:
    // A plain HTTP connection holding one of the request slots.
    struct Request {
        QPointer<QTcpSocket> socket;
        bool head_read = false;  // false: still waiting for its head
    };

    struct Client {
        QWebSocket* socket = nullptr;
        bool behind = false;  // data was still waiting at the last frame
        Clock::time_point behind_since;
    };

    void acceptConnections();
    bool freeASlot();
    void startRequest(QTcpSocket* socket);
    void readRequest(QTcpSocket* socket);
    bool refusedOnItsLine(QTcpSocket* socket, const QByteArray& received);
    void headRead(QTcpSocket* socket);
    void refuse(QTcpSocket* socket, int status, const char* reason);
    void releaseSlot(QTcpSocket* socket);
    void route(QTcpSocket* socket, const HttpRequest& request);
    void serveFile(QTcpSocket* socket, const HttpRequest& request);
    void upgrade(QTcpSocket* socket);
    void forgetClosedHandovers();
    void addClients();
    void adoptConnection(QWebSocket* page);
    void dropClient(QWebSocket* socket);
    bool fallenBehind(Client& client, Clock::time_point now);

    ServeOptions options_;
    SkinFiles files_;
    std::optional<RequestGuard> guard_;  // from the moment the port is known
    QTcpServer* listener_ = nullptr;
    QWebSocketServer* upgrader_ = nullptr;
    std::vector<Client> clients_;
    std::vector<QPointer<QTcpSocket>> handed_over_;  // in the upgrader's hands
    int upgrading_ = 0;              // connections handed to the upgrader, not yet clients
    std::vector<Request> requests_;  // in the order they arrived
    QString last_message_;
};

}  // namespace ostrel::serve
