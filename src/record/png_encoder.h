#pragma once

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

namespace ostrel::record {

// Encodes frames of one size into PNG files (8-bit RGBA, straight alpha).
//
// A rendered recording is thousands of frames that differ from the one before
// in a few small places, so general compressors spend nearly all their time
// on pixels they compressed a frame ago. This encoder cuts every row into
// segments and compresses each on its own (the "sub" filter, then runs of the
// pixel to the left as deflate matches, in fixed Huffman codes); a segment
// whose pixels did not change reuses its compressed bits. The files are
// ordinary PNGs that any decoder reads.
class PngEncoder final {
public:
    PngEncoder(int width, int height);

    // `rgba` holds height rows of width x 4 bytes (R, G, B, A), `pitch`
    // bytes apart. Returns the whole PNG file; valid until the next call.
    const std::string& encode(const std::uint8_t* rgba, int pitch);

private:
    struct Segment {
        std::vector<std::uint8_t> bits;  // deflate symbols, first bit in the lowest bit
        std::size_t bit_count = 0;
        std::uint32_t adler = 1;  // of the segment's filtered bytes
        std::size_t byte_count = 0;
        bool valid = false;
    };

    void encodeSegment(const std::uint8_t* row, int first_pixel, int end_pixel, Segment& segment);
    void assemble();

    int width_;
    int height_;
    int segments_per_row_;
    std::vector<std::uint8_t> previous_;  // the last frame's pixels, rows packed
    std::vector<Segment> segments_;
    std::vector<std::uint8_t> filtered_;  // scratch: one segment's filtered bytes
    std::vector<std::pair<std::size_t, std::size_t>> pending_copies_;  // scratch: changed ranges
    std::vector<std::uint8_t> stream_;                                 // scratch: the zlib stream
    std::string file_;
};

}  // namespace ostrel::record
