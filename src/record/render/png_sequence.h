#pragma once

#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "frame_sink.h"
#include "png_encoder.h"

namespace ostrel::record {

// Numbered PNG files in a folder: frame_000000.png for the first frame.
// Each file is written whole; one that fails is removed, so the folder only
// ever holds complete frames. Frames are independent files, so several
// threads may encode and write them at once.
class PngSequence final : public FrameSink {
public:
    explicit PngSequence(std::string folder);
    // The next frame after those written through write().
    common::Result<> write(const SDL_Surface* frame) override;
    bool takesFramesInAnyOrder() const override { return true; }
    // Fails with the message of this frame's own failure.
    common::Result<> writeNumbered(const SDL_Surface* frame, long long index) override;
    // Fails with the first failure of any frame.
    common::Result<> finish() override;
    // Removes every frame written; only once no thread writes any more.
    void discard() override;

    // The path of frame `index` in `folder`.
    static std::string framePath(const std::string& folder, long long index);

private:
    common::Result<> fail(std::string error);
    // An encoder no other thread uses now; each keeps the last frame it
    // encoded, so the next one costs only what changed.
    std::unique_ptr<PngEncoder> takeEncoder();
    void giveBack(std::unique_ptr<PngEncoder> encoder);

    std::string folder_;
    std::mutex mutex_;
    long long next_ = 0;    // the number write() gives the next frame
    long long frames_ = 0;  // one past the highest number written or being written
    std::string first_failure_;
    std::vector<std::unique_ptr<PngEncoder>> idle_encoders_;
};

}  // namespace ostrel::record
