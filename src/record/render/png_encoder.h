#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "common/result.h"

namespace ostrel::record {

// How a picture is compressed: a zlib level (1..9), a zlib strategy
// (Z_DEFAULT_STRATEGY, Z_RLE, Z_FILTERED...) and the height of the bands of
// rows that are compressed, and reused when unchanged, as one piece. Rows
// are never filtered: on rendered skins every filter measured both larger
// and slower at the fast levels. The defaults are what measured best for
// rendered frames of the bundled skins, size and speed together
// (docs/performance.md, "PNG frames"); only the measuring program passes
// others.
struct PngCompression {
    int level;
    int strategy;
    int band_rows;
};
PngCompression framePngCompression();

// The bytes of a whole PNG file, or why none could be made.
using PngFile = common::Result<std::string>;

// Encodes pictures of 8-bit RGBA (R, G, B, A bytes, straight alpha) as PNG
// files that decode to exactly these pixels, compressed by zlib.
//
// Successive frames of a controller differ in a few places, so the encoder
// keeps the rows and compressed bytes of each band of the last picture and
// compresses again only the bands that changed; a band is compressed on its
// own (no back-references into the band above), which costs a little size
// and makes the pieces reusable. One encoder serves one thread at a time.
class PngEncoder final {
public:
    // Whether the encoder keeps the last picture's rows to compare the next
    // one with (frames), or not (a single picture: no second copy of it).
    enum class Keeps { last_picture, nothing };

    PngEncoder();
    PngEncoder(const PngCompression& compression, Keeps keeps);
    ~PngEncoder();
    PngEncoder(const PngEncoder&) = delete;
    PngEncoder& operator=(const PngEncoder&) = delete;

    // Rows are `pitch` bytes apart.
    PngFile encode(const std::uint8_t* rgba, int width, int height, int pitch);

private:
    struct Band;
    struct DeflateStream;

    common::Result<> compressChangedBands(const std::uint8_t* rgba, int width, int height,
                                          int pitch);

    PngCompression compression_;
    Keeps keeps_;
    std::unique_ptr<DeflateStream> stream_;
    int width_ = 0;
    int height_ = 0;
    std::vector<Band> bands_;
};

// One picture, with nothing kept for a next one. Safe to call from several
// threads at once.
PngFile encodePng(const std::uint8_t* rgba, int width, int height, int pitch);

}  // namespace ostrel::record
