#pragma once

#include <string>

#include "frame_sink.h"
#include "png_encoder.h"

namespace ostrel::record {

// Numbered PNG files in a folder: frame_000000.png for the first frame.
// Each file is written whole before the next frame; one that fails is
// removed, so the folder only ever holds complete frames.
class PngSequence final : public FrameSink {
public:
    PngSequence(std::string folder, int width, int height);
    bool write(const SDL_Surface* frame) override;
    bool finish() override { return error_.empty(); }
    void discard() override;
    const std::string& error() const override { return error_; }

    // The path of frame `index` in `folder`.
    static std::string framePath(const std::string& folder, long long index);

private:
    std::string folder_;
    PngEncoder encoder_;
    long long written_ = 0;
    std::string error_;
};

}  // namespace ostrel::record
