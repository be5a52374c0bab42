#pragma once

#include <condition_variable>
#include <deque>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "common/sdl_handles.h"
#include "frame_sink.h"

namespace ostrel::record {

// Runs another sink on a thread of its own, so that encoding one frame
// overlaps composing the next: the frames wait, copied, in a short queue.
// A writer that gets ahead waits for room, so memory stays flat. A sink that
// takes frames in any order gets a thread for each processor, each encoding
// a frame of its own.
//
// A frame that fails on a worker thread fails after its write() returned, so
// the failure reaches the caller through the next write() or finish(): the
// first failure, with the inner sink's own message. From then on every
// write() and finish() answers with that same failure; none succeeds.
class ThreadedSink final : public FrameSink {
public:
    explicit ThreadedSink(std::unique_ptr<FrameSink> inner);
    ~ThreadedSink() override;
    ThreadedSink(const ThreadedSink&) = delete;
    ThreadedSink& operator=(const ThreadedSink&) = delete;

    // Queues a copy of `frame`; fails once a frame has failed.
    common::Result<> write(const SDL_Surface* frame) override;
    // Lets the queued frames through, then completes the inner sink.
    common::Result<> finish() override;
    void discard() override;

private:
    struct Queued {
        common::SurfacePtr frame;
        long long index = 0;
    };

    void work();
    common::Result<> writeInner(const SDL_Surface* frame, long long index);
    // Keeps the first failure; the queued frames go, as they cannot be used.
    void recordFailure(common::Result<> written);
    // What a call answers once a frame has failed; under the mutex.
    common::Result<> failure() const { return {*failure_}; }
    // Ends the workers once the queue is empty.
    void stop();
    common::SurfacePtr spareCopy(const SDL_Surface* frame);

    std::unique_ptr<FrameSink> inner_;
    const bool any_order_;
    const std::size_t queue_length_;
    std::mutex mutex_;
    std::condition_variable changed_;
    std::deque<Queued> queue_;
    std::vector<common::SurfacePtr> spares_;  // written copies, reused
    int busy_ = 0;                            // workers writing a frame
    long long next_index_ = 0;
    bool stopping_ = false;
    std::optional<std::string> failure_;  // the first failed frame's message
    std::vector<std::thread> workers_;
};

}  // namespace ostrel::record
