#pragma once

#include <SDL.h>
#include <SDL_image.h>

#include <stdexcept>
#include <string>

#include "common/sdl_handles.h"

namespace ostrel::testing {

// Writes an opaque PNG of one colour, for skins that tests build themselves.
inline void writeSolidPng(const std::string& path, int width, int height, Uint8 r = 200,
                          Uint8 g = 40, Uint8 b = 40) {
    common::SurfacePtr image(
        SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_ARGB8888));
    if (!image) throw std::runtime_error(SDL_GetError());
    SDL_FillRect(image.get(), nullptr, SDL_MapRGBA(image->format, r, g, b, 255));
    if (IMG_SavePNG(image.get(), path.c_str()) != 0) throw std::runtime_error(IMG_GetError());
}

}  // namespace ostrel::testing
