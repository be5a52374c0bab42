#pragma once

#include <SDL.h>

#include <functional>

#include "common/sdl_handles.h"

namespace ostrel::display {

// The composed picture at the background's full size and its copy scaled
// to the window. Every scaled copy is made from the full-size frame, never
// from an earlier copy, so shrinking and growing the window loses nothing.
// Both surfaces are reused from picture to picture of the same sizes, so a
// stream of packets composes and scales without allocating.
class FramePair final {
public:
    // Paints the full-size frame anew: `compose` receives the previous
    // full-size frame (or nothing) to paint over and returns the new one
    // (null when SDL cannot allocate). The scaled copy is out of date.
    using Composer = std::function<common::SurfacePtr(common::SurfacePtr recycled)>;
    void compose(const Composer& composer);

    // The picture at `size`: the full-size frame itself when the size is
    // its own, otherwise a smooth-scaled copy, made only when the frame or
    // the size changed since the last copy. Null with no frame, a size with
    // a 0 side, or when SDL fails. Owned by the pair; valid until the next
    // call of compose() or at().
    SDL_Surface* at(SDL_Point size);

    SDL_Surface* full() const { return full_.get(); }

private:
    common::SurfacePtr full_;
    common::SurfacePtr scaled_;
    bool scaled_current_ = false;
};

}  // namespace ostrel::display
