#include "png_encoder.h"

#include <zlib.h>

#include <algorithm>
#include <array>
#include <cstring>

namespace ostrel::record {

namespace {

constexpr int SEGMENT_PIXELS = 64;
constexpr int BYTES_PER_PIXEL = 4;
constexpr std::uint8_t SUB_FILTER = 1;
constexpr int MIN_MATCH = 3;
constexpr int MAX_MATCH = 258;
constexpr int MATCH_DISTANCE = BYTES_PER_PIXEL;  // the pixel to the left

// A deflate code as written: its bits, first bit lowest, and how many.
struct Code {
    std::uint32_t bits = 0;
    int length = 0;
};

std::uint32_t reversed(std::uint32_t code, int length) {
    std::uint32_t out = 0;
    for (int i = 0; i < length; ++i) out |= ((code >> i) & 1u) << (length - 1 - i);
    return out;
}

// The fixed Huffman code of a literal/length symbol (RFC 1951, 3.2.6).
Code fixedCode(int symbol) {
    if (symbol < 144) return {reversed(0x30 + symbol, 8), 8};
    if (symbol < 256) return {reversed(0x190 + symbol - 144, 9), 9};
    if (symbol < 280) return {reversed(symbol - 256, 7), 7};
    return {reversed(0xC0 + symbol - 280, 8), 8};
}

struct CodeTables {
    std::array<Code, 256> literal{};
    std::array<Code, MAX_MATCH + 1> match{};  // length symbol, extra bits and the distance
    Code end_of_block;
};

CodeTables buildTables() {
    static constexpr std::array<int, 29> BASE = {3,  4,  5,  6,   7,   8,   9,   10,  11, 13,
                                                 15, 17, 19, 23,  27,  31,  35,  43,  51, 59,
                                                 67, 83, 99, 115, 131, 163, 195, 227, 258};
    static constexpr std::array<int, 29> EXTRA = {0, 0, 0, 0, 0, 0, 0, 0, 1, 1, 1, 1, 2, 2, 2,
                                                  2, 3, 3, 3, 3, 4, 4, 4, 4, 5, 5, 5, 5, 0};
    CodeTables tables;
    for (int byte = 0; byte < 256; ++byte) tables.literal[byte] = fixedCode(byte);
    tables.end_of_block = fixedCode(256);
    // Distance 4 is distance code 3, five bits, no extra bits.
    const Code distance{reversed(MATCH_DISTANCE - 1, 5), 5};
    for (int length = MIN_MATCH; length <= MAX_MATCH; ++length) {
        int index = 28;
        while (BASE[index] > length) --index;
        const Code symbol = fixedCode(257 + index);
        Code& code = tables.match[length];
        code.bits = symbol.bits |
                    (static_cast<std::uint32_t>(length - BASE[index]) << symbol.length) |
                    (distance.bits << (symbol.length + EXTRA[index]));
        code.length = symbol.length + EXTRA[index] + distance.length;
    }
    return tables;
}

const CodeTables& tables() {
    static const CodeTables built = buildTables();
    return built;
}

// Deflate writes bits from the lowest up, codes already reversed. Whole
// 32-bit words go out at once into a buffer grown ahead of need.
class BitWriter final {
public:
    explicit BitWriter(std::vector<std::uint8_t>& out) : out_(out), used_(out.size()) {}
    void put(std::uint32_t bits, int count) {
        pending_ |= static_cast<std::uint64_t>(bits) << pending_count_;
        pending_count_ += count;
        if (pending_count_ < 32) return;
        if (used_ + 4 > out_.size()) out_.resize(std::max<std::size_t>(64, out_.size() * 2));
        const auto word = static_cast<std::uint32_t>(pending_);
        std::memcpy(out_.data() + used_, &word, 4);
        used_ += 4;
        pending_ >>= 32;
        pending_count_ -= 32;
    }
    // Appends `count` bits stored as by this writer.
    void append(const std::vector<std::uint8_t>& bits, std::size_t count) {
        const std::size_t whole = count / 8;
        std::size_t i = 0;
        for (; i + 4 <= whole; i += 4) {
            std::uint32_t word;
            std::memcpy(&word, bits.data() + i, 4);
            put(word, 32);
        }
        for (; i < whole; ++i) put(bits[i], 8);
        if (count % 8) put(bits[whole] & ((1u << (count % 8)) - 1), static_cast<int>(count % 8));
    }
    // Flushes the last partial byte; returns the number of bits written
    // since this writer began.
    std::size_t finish() {
        const std::size_t bits = (used_ - start_) * 8 + static_cast<std::size_t>(pending_count_);
        while (pending_count_ > 0) {
            if (used_ + 1 > out_.size()) out_.resize(out_.size() + 8);
            out_[used_++] = static_cast<std::uint8_t>(pending_);
            pending_ >>= 8;
            pending_count_ = std::max(pending_count_ - 8, 0);
        }
        out_.resize(used_);
        return bits;
    }

private:
    std::vector<std::uint8_t>& out_;
    std::size_t used_;
    const std::size_t start_ = used_;
    std::uint64_t pending_ = 0;
    int pending_count_ = 0;
};

// The bytes of one segment after the "sub" filter; the first segment of a
// row starts with the row's filter type.
void filterSegment(const std::uint8_t* row, int first_pixel, int end_pixel,
                   std::vector<std::uint8_t>& out) {
    out.clear();
    if (first_pixel == 0) out.push_back(SUB_FILTER);
    const int begin = first_pixel * BYTES_PER_PIXEL;
    const int end = end_pixel * BYTES_PER_PIXEL;
    for (int i = begin; i < end; ++i) {
        const std::uint8_t left = i >= BYTES_PER_PIXEL ? row[i - BYTES_PER_PIXEL] : 0;
        out.push_back(static_cast<std::uint8_t>(row[i] - left));
    }
}

int matchLength(const std::vector<std::uint8_t>& bytes, std::size_t at) {
    const std::size_t limit = std::min<std::size_t>(bytes.size() - at, MAX_MATCH);
    std::size_t length = 0;
    while (length < limit && bytes[at + length] == bytes[at + length - MATCH_DISTANCE]) ++length;
    return static_cast<int>(length);
}

void appendChunk(std::string& file, const char* type, const void* data, std::size_t size) {
    const auto length = static_cast<std::uint32_t>(size);
    const char length_bytes[4] = {char(length >> 24), char(length >> 16), char(length >> 8),
                                  char(length)};
    file.append(length_bytes, 4);
    const std::size_t crc_from = file.size();
    file.append(type, 4);
    if (size > 0) file.append(static_cast<const char*>(data), size);
    const auto* crc_data = reinterpret_cast<const Bytef*>(file.data() + crc_from);
    const auto crc = static_cast<std::uint32_t>(
        crc32_z(0, crc_data, static_cast<z_size_t>(file.size() - crc_from)));
    const char crc_bytes[4] = {char(crc >> 24), char(crc >> 16), char(crc >> 8), char(crc)};
    file.append(crc_bytes, 4);
}

std::string bigEndian32(std::uint32_t value) {
    return {char(value >> 24), char(value >> 16), char(value >> 8), char(value)};
}

}  // namespace

PngEncoder::PngEncoder(int width, int height)
    : width_(std::max(width, 1)),
      height_(std::max(height, 1)),
      segments_per_row_((width_ + SEGMENT_PIXELS - 1) / SEGMENT_PIXELS),
      previous_(static_cast<std::size_t>(width_) * height_ * BYTES_PER_PIXEL),
      segments_(static_cast<std::size_t>(segments_per_row_) * height_) {}

void PngEncoder::encodeSegment(const std::uint8_t* row, int first_pixel, int end_pixel,
                               Segment& segment) {
    filterSegment(row, first_pixel, end_pixel, filtered_);
    segment.bits.clear();
    BitWriter writer(segment.bits);
    const CodeTables& codes = tables();
    // Matches stay inside the segment, so its bits do not depend on its
    // neighbours' and can be reused on their own.
    for (std::size_t at = 0; at < filtered_.size();) {
        const int length = at >= MATCH_DISTANCE ? matchLength(filtered_, at) : 0;
        if (length >= MIN_MATCH) {
            writer.put(codes.match[length].bits, codes.match[length].length);
            at += static_cast<std::size_t>(length);
        } else {
            writer.put(codes.literal[filtered_[at]].bits, codes.literal[filtered_[at]].length);
            ++at;
        }
    }
    segment.bit_count = writer.finish();
    segment.adler = static_cast<std::uint32_t>(
        adler32(1, filtered_.data(), static_cast<uInt>(filtered_.size())));
    segment.byte_count = filtered_.size();
    segment.valid = true;
}

const std::string& PngEncoder::encode(const std::uint8_t* rgba, int pitch) {
    const std::size_t row_bytes = static_cast<std::size_t>(width_) * BYTES_PER_PIXEL;
    for (int y = 0; y < height_; ++y) {
        const std::uint8_t* row = rgba + static_cast<std::ptrdiff_t>(y) * pitch;
        std::uint8_t* kept = previous_.data() + y * row_bytes;
        for (int s = 0; s < segments_per_row_; ++s) {
            const int first = s * SEGMENT_PIXELS;
            const int end = std::min(first + SEGMENT_PIXELS, width_);
            // The filter reads one pixel to the left, so that pixel counts too.
            const std::size_t from =
                static_cast<std::size_t>(std::max(first - 1, 0)) * BYTES_PER_PIXEL;
            const std::size_t to = static_cast<std::size_t>(end) * BYTES_PER_PIXEL;
            Segment& segment = segments_[static_cast<std::size_t>(y) * segments_per_row_ + s];
            if (segment.valid && std::memcmp(row + from, kept + from, to - from) == 0) continue;
            encodeSegment(row, first, end, segment);
            const std::size_t own = static_cast<std::size_t>(first) * BYTES_PER_PIXEL;
            pending_copies_.push_back({own, to});
        }
        // Kept pixels change only after the whole row was compared: the
        // segment to the right compares its left neighbour's old pixel.
        for (const auto& [from, to] : pending_copies_)
            std::memcpy(kept + from, row + from, to - from);
        pending_copies_.clear();
    }
    assemble();
    return file_;
}

// One deflate block in fixed codes holds every segment in order, then the
// zlib trailer: the Adler-32 of all filtered bytes, combined segment by
// segment.
void PngEncoder::assemble() {
    stream_.assign({0x78, 0x01});
    BitWriter writer(stream_);
    writer.put(0b011, 3);  // last block, fixed Huffman codes
    std::uint32_t adler = 1;
    for (const Segment& segment : segments_) {
        writer.append(segment.bits, segment.bit_count);
        adler = static_cast<std::uint32_t>(
            adler32_combine(adler, segment.adler, static_cast<z_off_t>(segment.byte_count)));
    }
    writer.put(tables().end_of_block.bits, tables().end_of_block.length);
    writer.finish();
    for (int shift = 24; shift >= 0; shift -= 8) stream_.push_back(std::uint8_t(adler >> shift));

    std::string header = bigEndian32(static_cast<std::uint32_t>(width_)) +
                         bigEndian32(static_cast<std::uint32_t>(height_));
    header += {8, 6, 0, 0, 0};  // 8 bits a channel, RGBA, deflate, no filter set, no interlace
    file_.assign("\x89PNG\r\n\x1a\n", 8);
    appendChunk(file_, "IHDR", header.data(), header.size());
    appendChunk(file_, "IDAT", stream_.data(), stream_.size());
    appendChunk(file_, "IEND", nullptr, 0);
}

}  // namespace ostrel::record
