#pragma once

#include <functional>
#include <string>

#include "common/sdl_handles.h"

// PNG images decoded with limits that belong to each decode, not to the
// process: any thread may decode while another does.
namespace ostrel::skin {

// True when the file starts with the PNG signature.
bool isPngFile(const std::string& path);

struct PngDecode {
    common::SurfacePtr image;  // SDL_PIXELFORMAT_RGBA32; null when refused or unreadable
    std::string error;         // why it could not be read; empty when `allowed` refused it
};

// Asked with the size the header declares, before any pixel memory is taken;
// false refuses the image.
using SizeCheck = std::function<bool(long long width, long long height)>;

// Decodes the PNG at `path`. Sides over MAX_IMAGE_SIDE are refused by the
// decoder itself, and its ancillary chunks are bounded in size and number,
// so a file cannot make it allocate more than one allowed image takes.
PngDecode decodePng(const std::string& path, const SizeCheck& allowed);

// What a skin's PNG files are decoded with: decodePng, or something in front
// of it that must answer as decodePng would (asking `allowed` before it hands
// out an image). The fuzz harness hands out copies of the two files it
// decoded once, where decoding them again for every input cost most of the
// time of each.
using PngDecoder = std::function<PngDecode(const std::string& path, const SizeCheck& allowed)>;

}  // namespace ostrel::skin
