#pragma once

#include <SDL.h>
#include <SDL_ttf.h>

#include <memory>

// Owners for SDL resources: nobody frees a surface, font or window by hand.
namespace ostrel::common {

struct SurfaceDeleter {
    void operator()(SDL_Surface* surface) const { SDL_FreeSurface(surface); }
};
struct FontDeleter {
    void operator()(TTF_Font* font) const { TTF_CloseFont(font); }
};
struct WindowDeleter {
    void operator()(SDL_Window* window) const { SDL_DestroyWindow(window); }
};

using SurfacePtr = std::unique_ptr<SDL_Surface, SurfaceDeleter>;
using FontPtr = std::unique_ptr<TTF_Font, FontDeleter>;
using WindowPtr = std::unique_ptr<SDL_Window, WindowDeleter>;

// Element images keep their per-pixel transparency; the composed frame is
// opaque. Every image is converted to one of these once, when it is loaded,
// so that composition never converts pixels.
constexpr Uint32 IMAGE_PIXEL_FORMAT = SDL_PIXELFORMAT_ARGB8888;
constexpr Uint32 FRAME_PIXEL_FORMAT = SDL_PIXELFORMAT_RGB888;

}  // namespace ostrel::common
