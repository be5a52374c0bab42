#pragma once

#include <chrono>
#include <functional>
#include <memory>
#include <mutex>
#include <string>

#include "common/result.h"
#include "serve_address.h"
#include "skin_files.h"

class QThread;

// The browser source: an HTTP and WebSocket server that gives web pages
// the live picture. It runs on a thread of its own with its own event
// loop; the frame loop only hands it finished messages.
namespace ostrel::serve {

class ServerWorker;

inline constexpr int MAX_CLIENTS = 16;  // pages connected at once
// A frame message larger than this is not sent (no skin comes near it).
inline constexpr std::size_t MAX_MESSAGE = 1024 * 1024;

struct ServeOptions {
    ServeAddress where;  // port 0 takes any free port
    std::string token;   // asked of every request when not empty
    // Called on the server thread once a frame's message has been handed to
    // every client's connection, with the time since publish(). Optional.
    std::function<void(std::chrono::nanoseconds)> on_sent;
};

class BrowserSource final {
public:
    BrowserSource();
    ~BrowserSource();  // stops the server
    BrowserSource(const BrowserSource&) = delete;
    BrowserSource& operator=(const BrowserSource&) = delete;

    // Starts the thread and listens. Fails with the network library's reason
    // when the address cannot be listened on; then nothing runs. Needs a Qt
    // application object.
    common::Result<> start(ServeOptions options, SkinFiles files);
    // The port listened on; 0 when not running.
    int port() const { return port_; }
    // Sends a frame message to every connected page and keeps it for pages
    // that connect later. Safe from any thread, also while another stops
    // the server: it only queues the message for the server thread and
    // returns at once; after stop() it does nothing.
    void publish(std::string message);
    // Serves the images of `files` instead of the skin's before; safe from
    // any thread, like publish(), and ordered with it.
    void serveFiles(SkinFiles files);
    // Closes every connection and ends the thread. Safe to call twice.
    void stop();

private:
    std::unique_ptr<QThread> thread_;
    // Read by publish() on any thread; set and taken away under the mutex.
    std::mutex worker_mutex_;
    std::unique_ptr<ServerWorker> worker_;
    int port_ = 0;
};

}  // namespace ostrel::serve
