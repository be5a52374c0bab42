#include "browser_source.h"

#include <QCoreApplication>
#include <QThread>

#include "server_worker.h"

namespace ostrel::serve {

BrowserSource::BrowserSource() = default;

BrowserSource::~BrowserSource() {
    stop();
}

common::Result<> BrowserSource::start(ServeOptions options, SkinFiles files) {
    stop();
    thread_ = std::make_unique<QThread>();
    thread_->setObjectName(QStringLiteral("browser source"));
    auto created = std::make_unique<ServerWorker>(std::move(options), std::move(files));
    created->moveToThread(thread_.get());
    ServerWorker* worker = created.get();
    {
        const std::lock_guard lock(worker_mutex_);
        worker_ = std::move(created);
    }
    thread_->start();
    common::Result<int> listening;
    QMetaObject::invokeMethod(
        worker, [worker, &listening] { listening = worker->listen(); },
        Qt::BlockingQueuedConnection);
    if (!listening.ok()) {
        stop();
        return {std::move(listening.error)};
    }
    port_ = listening.value;
    return {};
}

void BrowserSource::publish(std::string message) {
    // Held while queueing, so that stop() cannot destroy the worker between
    // the test and the call; the queued call itself goes when the worker does.
    const std::lock_guard lock(worker_mutex_);
    if (!worker_ || message.size() > MAX_MESSAGE) return;
    const auto published = ServerWorker::Clock::now();
    ServerWorker* worker = worker_.get();
    QMetaObject::invokeMethod(
        worker,
        [worker, published, text = std::move(message)] { worker->broadcast(text, published); },
        Qt::QueuedConnection);
}

void BrowserSource::serveFiles(SkinFiles files) {
    // Held for the same reason as in publish(): a skin reload may come while
    // another thread stops the server.
    const std::lock_guard lock(worker_mutex_);
    if (!worker_) return;
    ServerWorker* worker = worker_.get();
    QMetaObject::invokeMethod(
        worker, [worker, served = std::move(files)] { worker->serveFiles(served); },
        Qt::QueuedConnection);
}

void BrowserSource::stop() {
    if (!thread_) return;
    std::unique_ptr<ServerWorker> taken;
    {
        const std::lock_guard lock(worker_mutex_);
        taken = std::move(worker_);
    }
    // The worker ends its connections on its own thread, then comes back to
    // this one so that it can be destroyed here once the thread is gone.
    ServerWorker* worker = taken.get();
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
    taken.reset();
    thread_.reset();
    port_ = 0;
}

}  // namespace ostrel::serve
