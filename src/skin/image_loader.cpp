#include "image_loader.h"

#include <SDL_image.h>

#include <filesystem>

#include "common/console.h"

namespace ostrel::skin {

namespace {

void warnUnusable(const std::string& what, const std::string& path, const std::string& reason) {
    common::printLine("Warning - " + what + ": " + path + " (" + reason + ")");
}

std::string sizeText(long long width, long long height) {
    return std::to_string(width) + "x" + std::to_string(height);
}

common::SurfacePtr convert(SDL_Surface* image, Uint32 format, SDL_BlendMode blend) {
    common::SurfacePtr converted(SDL_ConvertSurfaceFormat(image, format, 0));
    if (converted) SDL_SetSurfaceBlendMode(converted.get(), blend);
    return converted;
}

common::SurfacePtr createImage(int width, int height) {
    common::SurfacePtr image(
        SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, common::IMAGE_PIXEL_FORMAT));
    if (image) SDL_SetSurfaceBlendMode(image.get(), SDL_BLENDMODE_BLEND);
    return image;
}

bool hasTransparentPixel(SDL_Surface* image) {
    // IMAGE_PIXEL_FORMAT is ARGB8888: alpha is the top byte of each pixel.
    for (int row = 0; row < image->h; ++row) {
        const auto* pixels = reinterpret_cast<const Uint32*>(
            static_cast<const Uint8*>(image->pixels) + static_cast<size_t>(row) * image->pitch);
        for (int col = 0; col < image->w; ++col) {
            if ((pixels[col] >> 24) != 0xFF) return true;
        }
    }
    return false;
}

// Copies with the source's alpha kept instead of blended onto the
// (transparent) destination.
bool plainScale(SDL_Surface* source, SDL_Surface* target) {
    SDL_SetSurfaceBlendMode(source, SDL_BLENDMODE_NONE);
    const bool ok = SDL_BlitScaled(source, nullptr, target, nullptr) == 0;
    SDL_SetSurfaceBlendMode(source, SDL_BLENDMODE_BLEND);
    return ok;
}

}  // namespace

bool imageSizeAllowed(long long width, long long height) {
    return width <= MAX_IMAGE_SIDE && height <= MAX_IMAGE_SIDE &&
           width * height <= MAX_IMAGE_PIXELS;
}

bool imageFileExists(const std::string& path) {
    std::error_code error;
    return std::filesystem::exists(path, error);
}

namespace {

// The file as the image loader decodes it, in whatever format it came.
common::SurfacePtr decode(const std::string& path) {
    common::SurfacePtr loaded(IMG_Load(path.c_str()));
    if (!loaded) {
        warnUnusable("Unable to load image", path, IMG_GetError());
        return nullptr;
    }
    if (!imageSizeAllowed(loaded->w, loaded->h)) {
        warnUnusable("Unable to load image", path,
                     sizeText(loaded->w, loaded->h) + " is too large");
        return nullptr;
    }
    return loaded;
}

common::SurfacePtr convertOrWarn(SDL_Surface* image, Uint32 format, SDL_BlendMode blend,
                                 const std::string& path) {
    common::SurfacePtr converted = convert(image, format, blend);
    if (!converted) warnUnusable("Unable to load image", path, SDL_GetError());
    return converted;
}

bool mayBeTransparent(SDL_Surface* image) {
    return image->format->Amask != 0 || SDL_HasColorKey(image);
}

}  // namespace

common::SurfacePtr loadImage(const std::string& path) {
    common::SurfacePtr loaded = decode(path);
    if (!loaded) return nullptr;
    return convertOrWarn(loaded.get(), common::IMAGE_PIXEL_FORMAT, SDL_BLENDMODE_BLEND, path);
}

common::SurfacePtr loadBackgroundImage(const std::string& path) {
    common::SurfacePtr loaded = decode(path);
    if (!loaded) return nullptr;
    // Most backgrounds have no alpha channel at all and go straight to the
    // frame's format; those that have one are opaque only if every pixel is.
    if (!mayBeTransparent(loaded.get())) {
        return convertOrWarn(loaded.get(), common::FRAME_PIXEL_FORMAT, SDL_BLENDMODE_NONE, path);
    }
    common::SurfacePtr image =
        convertOrWarn(loaded.get(), common::IMAGE_PIXEL_FORMAT, SDL_BLENDMODE_BLEND, path);
    if (!image || hasTransparentPixel(image.get())) return image;
    common::SurfacePtr opaque =
        convert(image.get(), common::FRAME_PIXEL_FORMAT, SDL_BLENDMODE_NONE);
    // Blending the image is slower but still correct if the copy failed.
    return opaque ? std::move(opaque) : std::move(image);
}

common::SurfacePtr scaleImage(common::SurfacePtr image, int width, int height,
                              const std::string& path) {
    if (width == image->w && height == image->h) return image;
    if (!imageSizeAllowed(width, height)) {
        warnUnusable("Unable to scale image", path, sizeText(width, height) + " is too large");
        return nullptr;
    }
    common::SurfacePtr scaled = createImage(width, height);
    if (!scaled) {
        warnUnusable("Unable to scale image", path, SDL_GetError());
        return nullptr;
    }
    if (width == 0 || height == 0) return scaled;
    if (SDL_SoftStretchLinear(image.get(), nullptr, scaled.get(), nullptr) == 0) return scaled;
    if (plainScale(image.get(), scaled.get())) return scaled;
    warnUnusable("Unable to scale image", path, SDL_GetError());
    return nullptr;
}

}  // namespace ostrel::skin
