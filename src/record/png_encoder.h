#pragma once

#include <cstdint>
#include <string>

namespace ostrel::record {

// How libspng compresses a picture: a zlib level (0..9), the row filters it
// may choose from (a set of libspng's SPNG_FILTER_CHOICE_* bits; one bit
// means that filter on every row) and a zlib strategy (Z_DEFAULT_STRATEGY,
// Z_FILTERED, Z_RLE...). The defaults are what measured best for rendered
// frames of the bundled skins, size and speed together (docs/performance.md,
// "PNG frames"); only the measuring program passes others.
struct PngCompression {
    int level;
    int filters;
    int strategy;
};
PngCompression framePngCompression();

// A whole PNG file, or why none could be made.
struct [[nodiscard]] PngFile {
    std::string bytes;  // empty on failure
    std::string error;  // empty on success

    bool ok() const { return error.empty(); }
};

// Encodes width x height pixels of 8-bit RGBA (R, G, B, A bytes, straight
// alpha), rows `pitch` bytes apart, as a PNG file that decodes to exactly
// these pixels. Safe to call from several threads at once.
PngFile encodePng(const std::uint8_t* rgba, int width, int height, int pitch,
                  const PngCompression& compression);
PngFile encodePng(const std::uint8_t* rgba, int width, int height, int pitch);

}  // namespace ostrel::record
