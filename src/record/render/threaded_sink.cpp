/*
 * Lets frames be written in the background while the caller composes the next one. write() copies
 * the frame into a bounded queue, and worker threads pass the copies to the inner sink. One mutex
 * guards the queue, the spare surfaces and the first failure, and one condition variable signals
 * every change to them. finish() and discard() both end the workers before they touch the inner
 * sink.
 */
#include "threaded_sink.h"

#include <algorithm>

namespace ostrel::record {

namespace {

// Two frames waiting besides the ones being encoded: enough to keep the
// encoders busy while the next frame is composed.
constexpr std::size_t WAITING_FRAMES = 2;

// An inner sink that needs its frames in order gets a single worker. hardware_concurrency() may
// return 0, hence the minimum of 1.
int workerCount(bool any_order) {
    if (!any_order) return 1;
    return static_cast<int>(std::max(1u, std::thread::hardware_concurrency()));
}

bool copyPixels(const SDL_Surface* from, SDL_Surface* to) {
    const Uint32 format = from->format->format;
    return SDL_ConvertPixels(from->w, from->h, format, from->pixels, from->pitch, format,
                             to->pixels, to->pitch) == 0;
}

}  // namespace

// Members are initialised in the order they are declared, so inner_, any_order_ and queue_length_
// must be declared in that order. One worker gives a queue of 2, eight give 9.
ThreadedSink::ThreadedSink(std::unique_ptr<FrameSink> inner)
    : inner_(std::move(inner)),
      any_order_(inner_->takesFramesInAnyOrder()),
      queue_length_(WAITING_FRAMES + static_cast<std::size_t>(workerCount(any_order_)) - 1) {
    for (int i = 0; i < workerCount(any_order_); ++i) workers_.emplace_back([this] { work(); });
}

ThreadedSink::~ThreadedSink() {
    stop();
}

common::SurfacePtr ThreadedSink::spareCopy(const SDL_Surface* frame) {
    common::SurfacePtr copy;
    {
        std::lock_guard lock(mutex_);
        if (!spares_.empty()) {
            copy = std::move(spares_.back());
            spares_.pop_back();
        }
    }
    // A spare of another size is replaced. The pixels are copied outside the lock, so workers are
    // not held up.
    if (!copy || copy->w != frame->w || copy->h != frame->h) {
        copy.reset(
            SDL_CreateRGBSurfaceWithFormat(0, frame->w, frame->h, 32, frame->format->format));
    }
    if (copy && !copyPixels(frame, copy.get())) copy.reset();
    return copy;
}

common::Result<> ThreadedSink::writeInner(const SDL_Surface* frame, long long index) {
    return any_order_ ? inner_->writeNumbered(frame, index) : inner_->write(frame);
}

// The caller must hold the mutex. The first failure is kept, and the waiting frames are dropped.
void ThreadedSink::recordFailure(common::Result<> written) {
    if (written.ok()) return;
    if (!failure_) failure_ = std::move(written.error);
    queue_.clear();
}

common::Result<> ThreadedSink::write(const SDL_Surface* frame) {
    common::SurfacePtr copy = spareCopy(frame);
    std::unique_lock lock(mutex_);
    const long long index = next_index_++;
    if (!copy) {
        // Written on the caller's thread, once the queue is through.
        changed_.wait(lock, [this] { return (queue_.empty() && busy_ == 0) || failure_; });
        if (failure_) return failure();
        lock.unlock();
        common::Result<> written = writeInner(frame, index);
        lock.lock();
        recordFailure(written);
        return written;
    }
    // A full queue blocks the caller, which bounds the memory held in copies.
    changed_.wait(lock, [this] { return queue_.size() < queue_length_ || failure_; });
    if (failure_) return failure();
    queue_.push_back({std::move(copy), index});
    changed_.notify_all();
    return {};
}

void ThreadedSink::work() {
    std::unique_lock lock(mutex_);
    for (;;) {
        changed_.wait(lock, [this] { return !queue_.empty() || stopping_; });
        // Stopping alone does not end a worker: frames still queued are written first.
        if (queue_.empty()) return;
        Queued next = std::move(queue_.front());
        queue_.pop_front();
        ++busy_;
        lock.unlock();
        common::Result<> written = writeInner(next.frame.get(), next.index);
        lock.lock();
        --busy_;
        spares_.push_back(std::move(next.frame));
        recordFailure(std::move(written));
        changed_.notify_all();
    }
}

void ThreadedSink::stop() {
    {
        // Set under the lock, so a worker cannot miss it between testing its condition and going
        // to sleep.
        std::lock_guard lock(mutex_);
        stopping_ = true;
    }
    changed_.notify_all();
    for (std::thread& worker : workers_) {
        // Makes a second call harmless, as when the destructor follows finish().
        if (worker.joinable()) worker.join();
    }
}

common::Result<> ThreadedSink::finish() {
    // Drains the queue and joins the workers, so no write() may follow.
    stop();
    {
        std::lock_guard lock(mutex_);
        if (failure_) return failure();
    }
    common::Result<> finished = inner_->finish();
    std::lock_guard lock(mutex_);
    recordFailure(finished);
    return finished;
}

void ThreadedSink::discard() {
    {
        // Emptied first, or stop() would wait for frames that are about to be removed.
        std::lock_guard lock(mutex_);
        queue_.clear();
    }
    stop();
    inner_->discard();
}

}  // namespace ostrel::record
