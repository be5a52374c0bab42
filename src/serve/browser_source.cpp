#include "browser_source.h"

#include <QCoreApplication>
#include <QThread>

#include "server_worker.h"

namespace ostrel::serve {

BrowserSource::BrowserSource() = default;

BrowserSource::~BrowserSource() {
    stop();
}

bool BrowserSource::start(ServeOptions options, SkinFiles files, std::string& error) {
    stop();
    thread_ = std::make_unique<QThread>();
    thread_->setObjectName(QStringLiteral("browser source"));
    worker_ = std::make_unique<ServerWorker>(std::move(options), std::move(files));
    worker_->moveToThread(thread_.get());
    thread_->start();
    int port = 0;
    ServerWorker* worker = worker_.get();
    QMetaObject::invokeMethod(
        worker, [worker, &port, &error] { port = worker->listen(error); },
        Qt::BlockingQueuedConnection);
    if (port == 0) {
        stop();
        return false;
    }
    port_ = port;
    return true;
}

void BrowserSource::publish(std::string message) {
    if (!worker_ || message.size() > MAX_MESSAGE) return;
    const auto published = ServerWorker::Clock::now();
    ServerWorker* worker = worker_.get();
    QMetaObject::invokeMethod(
        worker,
        [worker, published, text = std::move(message)] { worker->broadcast(text, published); },
        Qt::QueuedConnection);
}

void BrowserSource::serveFiles(SkinFiles files) {
    if (!worker_) return;
    ServerWorker* worker = worker_.get();
    QMetaObject::invokeMethod(
        worker, [worker, served = std::move(files)] { worker->serveFiles(served); },
        Qt::QueuedConnection);
}

void BrowserSource::stop() {
    if (!thread_) return;
    // The worker ends its connections on its own thread, then comes back to
    // this one so that it can be destroyed here once the thread is gone.
    ServerWorker* worker = worker_.get();
    QThread* home = QThread::currentThread();
    QMetaObject::invokeMethod(
        worker,
        [worker, home] {
            worker->closeAll();
            worker->moveToThread(home);
        },
        Qt::BlockingQueuedConnection);
    thread_->quit();
    thread_->wait();
    worker_.reset();
    thread_.reset();
    port_ = 0;
}

}  // namespace ostrel::serve
