#include "image_loader.h"

#include <SDL_image.h>

#include <filesystem>
#include <optional>

#include "diagnostics.h"
#include "png_decoder.h"

namespace ostrel::skin {

namespace {

void warnUnusable(const std::string& what, const std::string& path, const std::string& reason,
                  const ElementReport& report) {
    report.warn("Warning - " + what + ": " + path + " (" + reason + ")");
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

bool imageFileExists(const std::string& path) {
    std::error_code error;
    return std::filesystem::exists(path, error);
}

namespace {

constexpr const char* UNABLE_TO_LOAD = "Unable to load image";

bool isRegularFile(const std::string& path) {
    std::error_code error;
    return std::filesystem::is_regular_file(path, error);
}

std::string overBudgetText(long long limit, const char* what) {
    return "the skin's images together exceed " + std::to_string(limit) + " pixels " + what;
}

// Size and budget checks on what an image declares or turns out to be.
bool decodeAllowed(const std::string& path, long long width, long long height, ImageBudget& budget,
                   const ElementReport& report) {
    if (!imageSizeAllowed(width, height)) {
        warnUnusable(UNABLE_TO_LOAD, path, sizeText(width, height) + " is too large", report);
        return false;
    }
    if (budget.takeDecoded(width * height)) return true;
    warnUnusable(UNABLE_TO_LOAD, path, overBudgetText(budget.maxDecoded(), "as decoded"), report);
    return false;
}

// PNG, the format of nearly every skin image, through a decoder whose limits
// are its own; any other format SDL_image reads, checked against the size its
// header declares where that can be read beforehand and against the decoded
// size otherwise.
common::SurfacePtr decodePngImage(const std::string& path, ImageBudget& budget,
                                  const ElementReport& report) {
    const SizeCheck allowed = [&](long long width, long long height) {
        return decodeAllowed(path, width, height, budget, report);
    };
    PngDecode png =
        budget.decoder() ? (*budget.decoder())(path, allowed) : decodePng(path, allowed);
    if (!png.image && !png.error.empty()) warnUnusable(UNABLE_TO_LOAD, path, png.error, report);
    return std::move(png.image);
}

common::SurfacePtr decodeOtherImage(const std::string& path, ImageBudget& budget,
                                    const ElementReport& report) {
    const std::optional<ImageSize> declared = declaredImageSize(path);
    if (declared && !decodeAllowed(path, declared->width, declared->height, budget, report)) {
        return nullptr;
    }
    common::SurfacePtr loaded(IMG_Load(path.c_str()));
    if (!loaded) {
        warnUnusable(UNABLE_TO_LOAD, path, IMG_GetError(), report);
        return nullptr;
    }
    if (declared || decodeAllowed(path, loaded->w, loaded->h, budget, report)) return loaded;
    return nullptr;
}

// The file as the image loader decodes it, in whatever format it came. Only
// regular files are read: a FIFO would block start-up for ever.
common::SurfacePtr decode(const std::string& path, ImageBudget& budget,
                          const ElementReport& report) {
    if (!isRegularFile(path)) {
        warnUnusable(UNABLE_TO_LOAD, path, "not a regular file", report);
        return nullptr;
    }
    if (isPngFile(path)) return decodePngImage(path, budget, report);
    return decodeOtherImage(path, budget, report);
}

common::SurfacePtr convertOrWarn(SDL_Surface* image, Uint32 format, SDL_BlendMode blend,
                                 const std::string& path, const ElementReport& report) {
    common::SurfacePtr converted = convert(image, format, blend);
    if (!converted) warnUnusable("Unable to load image", path, SDL_GetError(), report);
    return converted;
}

bool mayBeTransparent(SDL_Surface* image) {
    return image->format->Amask != 0 || SDL_HasColorKey(image);
}

}  // namespace

common::SurfacePtr loadImage(const std::string& path, ImageBudget& budget,
                             const ElementReport& report) {
    common::SurfacePtr loaded = decode(path, budget, report);
    if (!loaded) return nullptr;
    return convertOrWarn(loaded.get(), common::IMAGE_PIXEL_FORMAT, SDL_BLENDMODE_BLEND, path,
                         report);
}

common::SurfacePtr loadBackgroundImage(const std::string& path, ImageBudget& budget,
                                       const ElementReport& report) {
    common::SurfacePtr loaded = decode(path, budget, report);
    if (!loaded) return nullptr;
    if (!budget.takeKept(static_cast<long long>(loaded->w) * loaded->h)) {
        warnUnusable(UNABLE_TO_LOAD, path, overBudgetText(budget.maxKept(), "as kept"), report);
        return nullptr;
    }
    // Most backgrounds have no alpha channel at all and go straight to the
    // frame's format; those that have one are opaque only if every pixel is.
    if (!mayBeTransparent(loaded.get())) {
        return convertOrWarn(loaded.get(), common::FRAME_PIXEL_FORMAT, SDL_BLENDMODE_NONE, path,
                             report);
    }
    common::SurfacePtr image =
        convertOrWarn(loaded.get(), common::IMAGE_PIXEL_FORMAT, SDL_BLENDMODE_BLEND, path, report);
    if (!image || hasTransparentPixel(image.get())) return image;
    common::SurfacePtr opaque =
        convert(image.get(), common::FRAME_PIXEL_FORMAT, SDL_BLENDMODE_NONE);
    // Blending the image is slower but still correct if the copy failed.
    return opaque ? std::move(opaque) : std::move(image);
}

common::SurfacePtr scaleImage(common::SurfacePtr image, int width, int height,
                              const std::string& path, ImageBudget& budget,
                              const ElementReport& report) {
    if (!imageSizeAllowed(width, height)) {
        warnUnusable("Unable to scale image", path, sizeText(width, height) + " is too large",
                     report);
        return nullptr;
    }
    if (!budget.takeKept(static_cast<long long>(width) * height)) {
        warnUnusable("Unable to scale image", path,
                     overBudgetText(budget.maxKept(), "at their drawing sizes"), report);
        return nullptr;
    }
    if (width == image->w && height == image->h) return image;
    common::SurfacePtr scaled = createImage(width, height);
    if (!scaled) {
        warnUnusable("Unable to scale image", path, SDL_GetError(), report);
        return nullptr;
    }
    if (width == 0 || height == 0) return scaled;
    if (SDL_SoftStretchLinear(image.get(), nullptr, scaled.get(), nullptr) == 0) return scaled;
    if (plainScale(image.get(), scaled.get())) return scaled;
    warnUnusable("Unable to scale image", path, SDL_GetError(), report);
    return nullptr;
}

}  // namespace ostrel::skin
