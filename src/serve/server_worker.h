#pragma once

#include <QObject>
#include <QPointer>
#include <QString>
#include <QTcpSocket>
#include <chrono>
#include <vector>

#include "browser_source.h"
#include "http_request.h"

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

    // Listens; the bound port, or 0 with `error` set.
    int listen(std::string& error);
    void broadcast(const std::string& message, Clock::time_point published);
    void serveFiles(SkinFiles files) { files_ = std::move(files); }
    // Closes the listener and every connection.
    void closeAll();

private:
    struct Client {
        QWebSocket* socket = nullptr;
        bool behind = false;  // data was still waiting at the last frame
        Clock::time_point behind_since;
    };

    void acceptConnections();
    void startRequest(QTcpSocket* socket);
    void readRequest(QTcpSocket* socket);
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
    QTcpServer* listener_ = nullptr;
    QWebSocketServer* upgrader_ = nullptr;
    std::vector<Client> clients_;
    std::vector<QPointer<QTcpSocket>> handed_over_;  // in the upgrader's hands
    int upgrading_ = 0;  // connections handed to the upgrader, not yet clients
    int requests_ = 0;   // plain HTTP connections open
    QString last_message_;
};

}  // namespace ostrel::serve
