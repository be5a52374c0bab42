#pragma once

#include <SDL.h>
#include <SDL_image.h>

#include <ostream>
#include <stdexcept>
#include <string>

#include "common/sdl_handles.h"

// Images for tests: PNGs written by the test for the skins it builds, and
// colours read back from surfaces. Failures throw, which fails the test.
namespace ostrel::testing {

struct Rgb {
    Uint8 r = 0, g = 0, b = 0;
    bool operator==(const Rgb&) const = default;
};

inline std::ostream& operator<<(std::ostream& out, const Rgb& c) {
    return out << "rgb(" << int(c.r) << "," << int(c.g) << "," << int(c.b) << ")";
}

// The colour the skins' images have when a test does not care.
inline constexpr Rgb PLAIN_COLOUR{200, 40, 40};

// A surface of 32 bits a pixel in `format`.
inline common::SurfacePtr makeSurface(int width, int height, Uint32 format) {
    common::SurfacePtr surface(SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, format));
    if (!surface) throw std::runtime_error(SDL_GetError());
    if (surface->format->BytesPerPixel != 4) throw std::invalid_argument("not 32 bits a pixel");
    return surface;
}

// The raw value at (x, y) of a 32-bit surface, in the surface's own format.
inline Uint32 pixelValue(const SDL_Surface* surface, int x, int y) {
    const auto* row = static_cast<const Uint8*>(surface->pixels) + y * surface->pitch;
    return reinterpret_cast<const Uint32*>(row)[x];
}

// The colour at (x, y) of a 32-bit surface.
inline Rgb pixel(const SDL_Surface* surface, int x, int y) {
    Rgb c;
    SDL_GetRGB(pixelValue(surface, x, y), surface->format, &c.r, &c.g, &c.b);
    return c;
}

// Writes a PNG whose pixel (x, y) is colour_at(x, y), all of one alpha. The
// image is stored from `format`, so a format without alpha gives a PNG
// without an alpha channel.
template <typename ColourAt>
void writePng(const std::string& path, int width, int height, ColourAt colour_at, Uint8 alpha = 255,
              Uint32 format = SDL_PIXELFORMAT_ARGB8888) {
    common::SurfacePtr image = makeSurface(width, height, format);
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            const Rgb c = colour_at(x, y);
            auto* row = static_cast<Uint8*>(image->pixels) + y * image->pitch;
            reinterpret_cast<Uint32*>(row)[x] = SDL_MapRGBA(image->format, c.r, c.g, c.b, alpha);
        }
    }
    if (IMG_SavePNG(image.get(), path.c_str()) != 0) throw std::runtime_error(IMG_GetError());
}

inline void writeSolidPng(const std::string& path, int width, int height, Rgb colour = PLAIN_COLOUR,
                          Uint8 alpha = 255, Uint32 format = SDL_PIXELFORMAT_ARGB8888) {
    const auto solid = [colour](int, int) { return colour; };
    writePng(path, width, height, solid, alpha, format);
}

}  // namespace ostrel::testing
