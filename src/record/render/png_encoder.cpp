#include "png_encoder.h"

#include <zlib.h>

#include <algorithm>
#include <cstring>

namespace ostrel::record {

namespace {

constexpr std::size_t BYTES_PER_PIXEL = 4;
constexpr char SIGNATURE[] = "\x89PNG\r\n\x1a\n";
// Every band ends with a sync flush, byte-aligned; deflate's last block,
// empty (final bit, fixed codes, end-of-block code), closes the stream.
constexpr char FINAL_EMPTY_BLOCK[] = {0x03, 0x00};
constexpr int WINDOW_BITS = 15;
constexpr int MEMORY_LEVEL = 8;
// A chunk's length is a 31-bit number.
constexpr std::size_t LARGEST_CHUNK = 0x7fffffff;

void appendBigEndian(std::string& out, std::uint32_t value) {
    for (int shift = 24; shift >= 0; shift -= 8) {
        out.push_back(static_cast<char>((value >> shift) & 0xff));
    }
}

void appendChunk(std::string& file, const char* type, const std::string& data) {
    appendBigEndian(file, static_cast<std::uint32_t>(data.size()));
    file.append(type, 4);
    file.append(data);
    uLong crc = crc32(0, reinterpret_cast<const Bytef*>(type), 4);
    crc = crc32(crc, reinterpret_cast<const Bytef*>(data.data()), static_cast<uInt>(data.size()));
    appendBigEndian(file, static_cast<std::uint32_t>(crc));
}

// 8-bit RGBA, deflate, no interlacing.
std::string imageHeader(int width, int height) {
    std::string header;
    appendBigEndian(header, static_cast<std::uint32_t>(width));
    appendBigEndian(header, static_cast<std::uint32_t>(height));
    header += std::string{8, 6, 0, 0, 0};
    return header;
}

// zlib's two bytes: deflate with a 32 KiB window, the level's class, and the
// check bits that make the pair a multiple of 31.
std::string zlibHeader(int level) {
    const int method = 0x78;
    const int level_class = level < 2 ? 0 : level < 6 ? 1 : level == 6 ? 2 : 3;
    int flags = level_class << 6;
    flags += (31 - (method * 256 + flags) % 31) % 31;
    return {static_cast<char>(method), static_cast<char>(flags)};
}

bool sameRows(const std::vector<std::uint8_t>& filtered, const std::uint8_t* top, int rows,
              std::size_t row_bytes, int pitch) {
    for (int row = 0; row < rows; ++row) {
        const std::uint8_t* kept = filtered.data() + row * (row_bytes + 1) + 1;
        if (std::memcmp(kept, top + static_cast<std::ptrdiff_t>(row) * pitch, row_bytes) != 0) {
            return false;
        }
    }
    return true;
}

// Each row as deflate reads it: the filter byte 0 ("none"), then the pixels.
void copyRows(std::vector<std::uint8_t>& filtered, const std::uint8_t* top, int rows,
              std::size_t row_bytes, int pitch) {
    filtered.resize(static_cast<std::size_t>(rows) * (row_bytes + 1));
    for (int row = 0; row < rows; ++row) {
        std::uint8_t* line = filtered.data() + row * (row_bytes + 1);
        line[0] = 0;
        std::memcpy(line + 1, top + static_cast<std::ptrdiff_t>(row) * pitch, row_bytes);
    }
}

}  // namespace

struct PngEncoder::Band {
    std::vector<std::uint8_t> filtered;  // kept only to compare the next picture with
    std::size_t filtered_size = 0;
    std::vector<std::uint8_t> deflated;  // a raw deflate piece, ending byte-aligned
    uLong adler = 1;                     // zlib's check of the filtered bytes
    bool current = false;                // `deflated` holds `filtered`
};

struct PngEncoder::DeflateStream {
    z_stream z{};
    bool ready = false;
    std::vector<std::uint8_t> room;

    ~DeflateStream() {
        if (ready) deflateEnd(&z);
    }

    int open(const PngCompression& compression) {
        if (ready) return Z_OK;
        const int status = deflateInit2(&z, compression.level, Z_DEFLATED, -WINDOW_BITS,
                                        MEMORY_LEVEL, compression.strategy);
        ready = status == Z_OK;
        return status;
    }

    // A piece of its own: no back-references before `input`, ends with a
    // sync flush so that the next piece starts on a byte. Compressed into
    // the stream's own room first, so that a kept piece holds only its bytes.
    int compress(const std::vector<std::uint8_t>& input, std::vector<std::uint8_t>& piece) {
        if (const int status = deflateReset(&z); status != Z_OK) return status;
        room.resize(deflateBound(&z, input.size()) + 16);
        z.next_in = const_cast<Bytef*>(input.data());
        z.avail_in = static_cast<uInt>(input.size());
        z.next_out = room.data();
        z.avail_out = static_cast<uInt>(room.size());
        const int status = deflate(&z, Z_SYNC_FLUSH);
        if (status != Z_OK) return status;
        // A full output buffer may still hold back bytes; the bound leaves room.
        if (z.avail_in != 0 || z.avail_out == 0) return Z_BUF_ERROR;
        piece.assign(room.begin(), room.end() - z.avail_out);
        return Z_OK;
    }
};

PngCompression framePngCompression() {
    return {3, Z_DEFAULT_STRATEGY, 16};
}

PngEncoder::PngEncoder() : PngEncoder(framePngCompression(), Keeps::last_picture) {}

PngEncoder::PngEncoder(const PngCompression& compression, Keeps keeps)
    : compression_(compression), keeps_(keeps), stream_(std::make_unique<DeflateStream>()) {}

PngEncoder::~PngEncoder() = default;

common::Result<> PngEncoder::compressChangedBands(const std::uint8_t* rgba, int width, int height,
                                                  int pitch) {
    const int band_rows = std::max(1, compression_.band_rows);
    if (width != width_ || height != height_) {
        bands_.assign(static_cast<std::size_t>((height + band_rows - 1) / band_rows), Band{});
        width_ = width;
        height_ = height;
    }
    const std::size_t row_bytes = static_cast<std::size_t>(width) * BYTES_PER_PIXEL;
    for (std::size_t index = 0; index < bands_.size(); ++index) {
        Band& band = bands_[index];
        const int first_row = static_cast<int>(index) * band_rows;
        const int rows = std::min(band_rows, height - first_row);
        const std::uint8_t* top = rgba + static_cast<std::ptrdiff_t>(first_row) * pitch;
        if (band.current && sameRows(band.filtered, top, rows, row_bytes, pitch)) continue;
        band.current = false;
        copyRows(band.filtered, top, rows, row_bytes, pitch);
        if (const int status = stream_->compress(band.filtered, band.deflated); status != Z_OK) {
            return {zError(status)};
        }
        band.filtered_size = band.filtered.size();
        band.adler = adler32(adler32(0, nullptr, 0), band.filtered.data(),
                             static_cast<uInt>(band.filtered.size()));
        band.current = keeps_ == Keeps::last_picture;
        if (!band.current) std::vector<std::uint8_t>().swap(band.filtered);
    }
    return {};
}

PngFile PngEncoder::encode(const std::uint8_t* rgba, int width, int height, int pitch) {
    if (width <= 0 || height <= 0) return {.error = "a picture without pixels"};
    if (const int status = stream_->open(compression_); status != Z_OK) {
        return {.error = zError(status)};
    }
    if (common::Result<> compressed = compressChangedBands(rgba, width, height, pitch);
        !compressed.ok()) {
        return {.error = std::move(compressed.error)};
    }

    std::string data = zlibHeader(compression_.level);
    uLong adler = adler32(0, nullptr, 0);
    for (const Band& band : bands_) {
        data.append(reinterpret_cast<const char*>(band.deflated.data()), band.deflated.size());
        adler = adler32_combine(adler, band.adler, static_cast<z_off_t>(band.filtered_size));
    }
    data.append(FINAL_EMPTY_BLOCK, sizeof FINAL_EMPTY_BLOCK);
    appendBigEndian(data, static_cast<std::uint32_t>(adler));
    if (data.size() > LARGEST_CHUNK) return {.error = "a picture too large for one PNG file"};

    PngFile file;
    file.value.reserve(data.size() + 64);
    file.value.append(SIGNATURE, sizeof SIGNATURE - 1);
    appendChunk(file.value, "IHDR", imageHeader(width, height));
    appendChunk(file.value, "IDAT", data);
    appendChunk(file.value, "IEND", {});
    return file;
}

PngFile encodePng(const std::uint8_t* rgba, int width, int height, int pitch) {
    PngEncoder encoder(framePngCompression(), PngEncoder::Keeps::nothing);
    return encoder.encode(rgba, width, height, pitch);
}

}  // namespace ostrel::record
