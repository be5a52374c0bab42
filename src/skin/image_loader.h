#pragma once

#include <string>

#include "common/sdl_handles.h"
#include "image_limits.h"

// Loading and scaling of skin images. Skins are downloads, so every failure
// is reported to the element's report as one warning line naming the file
// and the reason, and the caller drops the element; nothing here stops the
// program.
namespace ostrel::skin {

class ElementReport;

// True when some file-system entry is found at `path` (following links).
bool imageFileExists(const std::string& path);

// Loads `path` in IMAGE_PIXEL_FORMAT with alpha blending on. On failure warns
// "Warning - Unable to load image: <path> (<reason>)" and returns null. Only
// a regular file (or a link to one) is read. An image over the size limits,
// or one that would overdraw the skin's `budget`, is refused from its header
// before any pixel is decoded where the header can be read, and by the
// allocation that would hold it otherwise.
common::SurfacePtr loadImage(const std::string& path, ImageBudget& budget,
                             const ElementReport& report);

// Like loadImage, but an image without any transparent pixel comes back in
// FRAME_PIXEL_FORMAT with blending off, so composing it is a plain copy.
common::SurfacePtr loadBackgroundImage(const std::string& path, ImageBudget& budget,
                                       const ElementReport& report);

// Scales `image` (IMAGE_PIXEL_FORMAT) to width x height, smooth when possible,
// plain otherwise. A width or height of 0 gives an empty surface of that size,
// which draws nothing. The scaled image's pixels are taken from `budget`. On
// failure (a size over the limits or the budget, no memory) warns once
// naming `path` and returns null.
common::SurfacePtr scaleImage(common::SurfacePtr image, int width, int height,
                              const std::string& path, ImageBudget& budget,
                              const ElementReport& report);

}  // namespace ostrel::skin
