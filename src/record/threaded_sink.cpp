/*
 * Moves encoding off the caller's thread: write() copies a frame into a bounded queue, and work()
 * takes the frames out in order and passes them to the inner sink. One mutex guards the queue, the
 * spare copies and the flags, and one condition variable announces changes in both directions.
 * Finishing and discarding both join the worker before they touch the inner sink.
 */
#include "threaded_sink.h"

namespace ostrel::record {

namespace {

// Two frames waiting besides the one being encoded: enough to keep the
// encoder busy while the next frame is composed.
constexpr std::size_t QUEUE_LENGTH = 2;

// Both sides share one format, so this is a plain copy that still allows for differing pitches.
bool copyPixels(const SDL_Surface* from, SDL_Surface* to) {
    const Uint32 format = from->format->format;
    return SDL_ConvertPixels(from->w, from->h, format, from->pixels, from->pitch, format,
                             to->pixels, to->pitch) == 0;
}

}  // namespace

ThreadedSink::ThreadedSink(std::unique_ptr<FrameSink> inner)
    : inner_(std::move(inner)), worker_([this] { work(); }) {}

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
    if (!copy || copy->w != frame->w || copy->h != frame->h) {
        copy.reset(
            SDL_CreateRGBSurfaceWithFormat(0, frame->w, frame->h, 32, frame->format->format));
    }
    if (copy && !copyPixels(frame, copy.get())) copy.reset();
    return copy;
}

bool ThreadedSink::write(const SDL_Surface* frame) {
    common::SurfacePtr copy = spareCopy(frame);
    std::unique_lock lock(mutex_);
    if (!copy) {
        // Written on the caller's thread, in order, once the queue is through.
        changed_.wait(lock, [this] { return (queue_.empty() && !busy_) || failed_; });
        lock.unlock();
        return !failed_ && inner_->write(frame);
    }
    // With one frame being encoded and two waiting, a further write blocks here until the worker
    // takes the next.
    changed_.wait(lock, [this] { return queue_.size() < QUEUE_LENGTH || failed_; });
    if (failed_) return false;
    queue_.push_back(std::move(copy));
    changed_.notify_all();
    return true;
}

void ThreadedSink::work() {
    std::unique_lock lock(mutex_);
    for (;;) {
        changed_.wait(lock, [this] { return !queue_.empty() || stopping_; });
        // Stopping alone does not end the loop: frames still queued are written first.
        if (queue_.empty()) return;
        common::SurfacePtr frame = std::move(queue_.front());
        queue_.pop_front();
        // Set before unlocking, so that a write() without a copy cannot mistake an empty queue for
        // an idle inner sink.
        busy_ = true;
        lock.unlock();
        const bool written = inner_->write(frame.get());
        lock.lock();
        busy_ = false;
        spares_.push_back(std::move(frame));
        if (!written) {
            failed_ = true;
            queue_.clear();
        }
        changed_.notify_all();
    }
}

bool ThreadedSink::stop() {
    {
        std::lock_guard lock(mutex_);
        stopping_ = true;
    }
    changed_.notify_all();
    if (worker_.joinable()) worker_.join();
    return !failed_;
}

bool ThreadedSink::finish() {
    return stop() && inner_->finish();
}

void ThreadedSink::discard() {
    {
        std::lock_guard lock(mutex_);
        // Dropping the waiting frames leaves stop() at most the frame in progress to wait for.
        queue_.clear();
    }
    stop();
    inner_->discard();
}

const std::string& ThreadedSink::error() const {
    return inner_->error();
}

}  // namespace ostrel::record
