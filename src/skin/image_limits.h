#pragma once

#include <optional>
#include <string>

#include "png_decoder.h"

// Bounds on what a skin's images may cost. Skins are downloads: without
// these, one file a few hundred kilobytes long could declare an image of
// gigabytes, and a document could name it ten thousand times.
namespace ostrel::skin {

// One image, as decoded or as scaled for drawing. Pixels of the image.
inline constexpr int MAX_IMAGE_SIDE = 16384;
inline constexpr long long MAX_IMAGE_PIXELS = 64LL * 1024 * 1024;  // 256 MiB at 4 bytes a pixel

// One skin: the pixels decoded while it loads (the work), and the pixels its
// elements keep (the memory).
inline constexpr long long MAX_SKIN_DECODED_PIXELS = 4 * MAX_IMAGE_PIXELS;
inline constexpr long long MAX_SKIN_KEPT_PIXELS = MAX_IMAGE_PIXELS;

bool imageSizeAllowed(long long width, long long height);

// The pixels one skin may still decode and keep. Each figure only goes down.
// The budget also carries what the skin's PNG files are decoded with, since
// it goes wherever one of its images is loaded.
class ImageBudget final {
public:
    // Tests pass smaller limits.
    explicit ImageBudget(long long max_decoded = MAX_SKIN_DECODED_PIXELS,
                         long long max_kept = MAX_SKIN_KEPT_PIXELS)
        : max_decoded_(max_decoded), max_kept_(max_kept) {}
    // `decoder` decodes the skin's PNG files and must outlive the budget.
    explicit ImageBudget(const PngDecoder& decoder) : decoder_(&decoder) {}

    // Takes `pixels` from what may still be decoded; false, taking nothing,
    // when that would exceed the decoding limit.
    bool takeDecoded(long long pixels);
    // Likewise for what the skin's images keep.
    bool takeKept(long long pixels);
    long long maxDecoded() const { return max_decoded_; }
    long long maxKept() const { return max_kept_; }
    // The skin's own decoder; null for decodePng.
    const PngDecoder* decoder() const { return decoder_; }

private:
    long long max_decoded_ = MAX_SKIN_DECODED_PIXELS;
    long long max_kept_ = MAX_SKIN_KEPT_PIXELS;
    const PngDecoder* decoder_ = nullptr;
    long long decoded_ = 0;
    long long kept_ = 0;
};

struct ImageSize {
    long long width = 0;
    long long height = 0;
};

// The size `path` declares in its header, read without decoding any pixel
// (Qt reads the headers of PNG, JPEG, GIF, BMP, PNM, XPM and ICO; TGA, which
// has no signature, is read here by its name); nothing when the format's
// header is not understood here.
std::optional<ImageSize> declaredImageSize(const std::string& path);

}  // namespace ostrel::skin
