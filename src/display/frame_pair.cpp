/*
 * Keeps the composed frame and one stretched copy, which at() remakes when the flag marks it stale
 * or the size differs.
 */
#include "frame_pair.h"

#include "scaling.h"

namespace ostrel::display {

void FramePair::compose(const Composer& composer) {
    // Ownership passes to the composer, so a null result leaves no frame to show.
    full_ = composer(std::move(full_));
    scaled_current_ = false;
}

SDL_Surface* FramePair::at(SDL_Point size) {
    if (!full_ || full_->w <= 0 || full_->h <= 0 || size.x <= 0 || size.y <= 0) return nullptr;
    // Stretching at factor 1 would cost a full filtered pass for the same
    // pixels.
    if (full_->w == size.x && full_->h == size.y) return full_.get();
    if (scaled_current_ && scaled_ && scaled_->w == size.x && scaled_->h == size.y) {
        return scaled_.get();
    }
    if (!fitsFrame(scaled_.get(), size.x, size.y)) {
        scaled_.reset(
            SDL_CreateRGBSurfaceWithFormat(0, size.x, size.y, 32, common::FRAME_PIXEL_FORMAT));
    }
    // A failed stretch leaves the flag false, so the next call tries again.
    scaled_current_ =
        scaled_ && SDL_SoftStretchLinear(full_.get(), nullptr, scaled_.get(), nullptr) == 0;
    return scaled_current_ ? scaled_.get() : nullptr;
}

}  // namespace ostrel::display
