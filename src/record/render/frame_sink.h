#pragma once

#include <SDL.h>

#include <memory>
#include <optional>
#include <string>

#include "common/result.h"
#include "record/output_kind.h"

namespace ostrel::record {

// Takes rendered frames in order and makes the output of them. Nothing is
// left under the output path that is not a complete, playable file: a
// video is written under a temporary name and moved into place by finish().
// A failed write or finish carries the message naming the output; a sink
// that has failed takes no more frames.
class FrameSink {
public:
    virtual ~FrameSink() = default;
    // `frame` is SDL_PIXELFORMAT_RGBA32 at the size the sink was opened with.
    virtual common::Result<> write(const SDL_Surface* frame) = 0;
    // A sink whose frames are files of their own may take them from several
    // threads at once and in any order, each through writeNumbered() with
    // its number (0 first); the others take them in order through write().
    virtual bool takesFramesInAnyOrder() const { return false; }
    virtual common::Result<> writeNumbered(const SDL_Surface* frame, long long /*index*/) {
        return write(frame);
    }
    // Completes the output with the frames written so far.
    virtual common::Result<> finish() = 0;
    // Removes what was written; for a failed render.
    virtual void discard() = 0;
};

// Opens the output at `path` for frames of width x height at `fps`; the
// error names the output when it cannot be made.
common::Result<std::unique_ptr<FrameSink>> openFrameSink(OutputKind kind, const std::string& path,
                                                         int width, int height, int fps);

}  // namespace ostrel::record
