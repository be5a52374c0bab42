#include "scaling.h"

namespace ostrel::display {

SDL_Point scaledSize(int background_width, int background_height, int window_width,
                     int window_height) {
    if (background_width <= 0 || background_height <= 0) return {0, 0};
    if (window_width <= 0 || window_height <= 0) return {0, 0};
    // Compared and multiplied in integers: the real quotients would give
    // e.g. 299.99999 for a side that should be exactly 300.
    const long long bw = background_width;
    const long long bh = background_height;
    if (window_width * bh <= window_height * bw) {
        return {window_width, static_cast<int>(bh * window_width / bw)};
    }
    return {static_cast<int>(bw * window_height / bh), window_height};
}

bool fitsFrame(const SDL_Surface* surface, int width, int height) {
    return surface && surface->w == width && surface->h == height &&
           surface->format->format == common::FRAME_PIXEL_FORMAT;
}

void showFrame(SDL_Surface* frame, const skin::Background& background, SDL_Surface* surface) {
    const skin::Colour& colour = background.color;
    const Uint32 fill = SDL_MapRGB(surface->format, colour.r, colour.g, colour.b);
    if (!frame) {
        SDL_FillRect(surface, nullptr, fill);
        return;
    }
    // The frame is opaque: only the strips it leaves uncovered need the
    // colour, which spares a full pass over the window.
    SDL_Rect right{frame->w, 0, surface->w - frame->w, surface->h};
    SDL_Rect below{0, frame->h, frame->w, surface->h - frame->h};
    if (right.w > 0) SDL_FillRect(surface, &right, fill);
    if (below.h > 0) SDL_FillRect(surface, &below, fill);
    SDL_Rect where{0, 0, 0, 0};
    SDL_BlitSurface(frame, nullptr, surface, &where);
}

}  // namespace ostrel::display
