#pragma once

#include <condition_variable>
#include <deque>
#include <memory>
#include <mutex>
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
class ThreadedSink final : public FrameSink {
public:
    explicit ThreadedSink(std::unique_ptr<FrameSink> inner);
    ~ThreadedSink() override;
    ThreadedSink(const ThreadedSink&) = delete;
    ThreadedSink& operator=(const ThreadedSink&) = delete;

    // Queues a copy of `frame`; false once the inner sink has failed.
    bool write(const SDL_Surface* frame) override;
    // Lets the queued frames through, then completes the inner sink.
    bool finish() override;
    void discard() override;
    const std::string& error() const override;

private:
    struct Queued {
        common::SurfacePtr frame;
        long long index = 0;
    };

    void work();
    bool writeInner(const SDL_Surface* frame, long long index);
    // Ends the workers once the queue is empty; true when no write failed.
    bool stop();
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
    bool failed_ = false;
    std::vector<std::thread> workers_;
};

}  // namespace ostrel::record
