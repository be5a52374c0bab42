#pragma once

#include <string>

#include "common/sdl_handles.h"

// Loading and scaling of skin images. Skins are downloads, so every failure
// is reported as one warning line naming the file and the reason, and the
// caller drops the element; nothing here stops the program.
namespace ostrel::skin {

// Sizes above these are refused: a skin could otherwise ask for gigabytes
// (width="99999999"). Pixels of the background image.
inline constexpr int MAX_IMAGE_SIDE = 16384;
inline constexpr long long MAX_IMAGE_PIXELS = 64LL * 1024 * 1024;

bool imageSizeAllowed(long long width, long long height);

// True when some file-system entry is found at `path` (following links).
bool imageFileExists(const std::string& path);

// Loads `path` in IMAGE_PIXEL_FORMAT with alpha blending on. On failure prints
// "Warning - Unable to load image: <path> (<reason>)" and returns null.
common::SurfacePtr loadImage(const std::string& path);

// Like loadImage, but an image without any transparent pixel comes back in
// FRAME_PIXEL_FORMAT with blending off, so composing it is a plain copy.
common::SurfacePtr loadBackgroundImage(const std::string& path);

// Scales `image` (IMAGE_PIXEL_FORMAT) to width x height, smooth when possible,
// plain otherwise. A width or height of 0 gives an empty surface of that size,
// which draws nothing. On failure (a size over the limits, no memory) prints
// one warning naming `path` and returns null.
common::SurfacePtr scaleImage(common::SurfacePtr image, int width, int height,
                              const std::string& path);

}  // namespace ostrel::skin
