#pragma once

#include <QString>
#include <QWebSocket>
#include <chrono>
#include <memory>
#include <vector>

// The pages connected over WebSocket, each sent every frame while it keeps
// up: one that falls behind is dropped so that it cannot hold the others
// back. Lives on the server thread.
namespace ostrel::serve {

class PageClients final {
public:
    using Clock = std::chrono::steady_clock;

    std::size_t size() const { return clients_.size(); }
    // Takes `page` on and sends it the latest frame.
    void add(std::unique_ptr<QWebSocket> page);
    // Sends `message` to every page that keeps up, and keeps it for pages
    // that connect later.
    void broadcast(const std::string& message);
    // Ends every page's connection at once.
    void closeAll();

private:
    struct Client {
        std::unique_ptr<QWebSocket> socket;
        QMetaObject::Connection closed;  // drops the page when its connection ends
        bool behind = false;             // data was still waiting at the last frame
        Clock::time_point behind_since;
    };

    void drop(QWebSocket* socket);
    static bool fallenBehind(Client& client, Clock::time_point now);

    std::vector<Client> clients_;
    QString last_message_;
};

}  // namespace ostrel::serve
