/*
 * Turns RGBA rows in memory into the bytes of one PNG file with libspng, without touching the
 * disk. encodePng creates a context, setUp gives it the header, the compression and a callback
 * that appends to the result's bytes, and encodeRows then feeds the rows in order. Both helpers
 * pass on libspng's error code, zero meaning success, and encodePng turns a nonzero one into text
 * and drops the partial bytes.
 */
#include "png_encoder.h"

#include <spng.h>
#include <zlib.h>

#include <memory>
#include <new>

namespace ostrel::record {

namespace {

constexpr int BYTES_PER_PIXEL = 4;

struct ContextDeleter {
    void operator()(spng_ctx* context) const { spng_ctx_free(context); }
};
using ContextPtr = std::unique_ptr<spng_ctx, ContextDeleter>;

PngFile failure(int error) {
    return {{}, spng_strerror(error)};
}

// libspng hands over each finished chunk; the file grows in `user`, a
// std::string, so no buffer of libspng's outlives the context.
int appendToFile(spng_ctx* /*context*/, void* user, void* data, std::size_t length) {
    try {
        static_cast<std::string*>(user)->append(static_cast<const char*>(data), length);
        return 0;
    } catch (const std::bad_alloc&) {
        // An exception must not unwind through libspng's C code, so running out of memory leaves
        // the callback as an error code.
        return SPNG_IO_ERROR;
    }
}

int setUp(spng_ctx* context, int width, int height, const PngCompression& compression,
          std::string& file) {
    spng_ihdr header{};
    // PNG allows sides of 1 to 2^31 - 1. Zero is refused by spng_set_ihdr, and so is a negative
    // int, which wraps to a value above that limit.
    header.width = static_cast<std::uint32_t>(width);
    header.height = static_cast<std::uint32_t>(height);
    header.bit_depth = 8;
    header.color_type = SPNG_COLOR_TYPE_TRUECOLOR_ALPHA;
    if (const int error = spng_set_ihdr(context, &header)) return error;
    if (const int error = spng_set_option(context, SPNG_IMG_COMPRESSION_LEVEL, compression.level)) {
        return error;
    }
    if (const int error = spng_set_option(context, SPNG_FILTER_CHOICE, compression.filters)) {
        return error;
    }
    if (const int error =
            spng_set_option(context, SPNG_IMG_COMPRESSION_STRATEGY, compression.strategy)) {
        return error;
    }
    return spng_set_png_stream(context, appendToFile, &file);
}

// Row by row, so that rows `pitch` bytes apart need no packed copy.
int encodeRows(spng_ctx* context, const std::uint8_t* rgba, int width, int height, int pitch) {
    const int flags = SPNG_ENCODE_PROGRESSIVE | SPNG_ENCODE_FINALIZE;
    if (const int error = spng_encode_image(context, nullptr, 0, SPNG_FMT_PNG, flags)) {
        return error;
    }
    const std::size_t row_bytes = static_cast<std::size_t>(width) * BYTES_PER_PIXEL;
    for (int y = 0; y < height; ++y) {
        // The offset is computed in ptrdiff_t because y * pitch can pass the int range: row 40000
        // at a pitch of 160000 starts at byte 6400000000.
        const int status =
            spng_encode_row(context, rgba + static_cast<std::ptrdiff_t>(y) * pitch, row_bytes);
        // The last row ends the image and, finalising, writes the file's end.
        if (status == SPNG_EOI) return 0;
        if (status) return status;
    }
    return SPNG_EINTERNAL;
}

}  // namespace

PngCompression framePngCompression() {
    return {2, SPNG_FILTER_CHOICE_NONE, Z_DEFAULT_STRATEGY};
}

PngFile encodePng(const std::uint8_t* rgba, int width, int height, int pitch,
                  const PngCompression& compression) {
    const ContextPtr context(spng_ctx_new(SPNG_CTX_ENCODER));
    if (!context) return {{}, "out of memory"};
    PngFile file;
    // libspng keeps the address of file.bytes from here on, so `file` must stay in place until
    // encodeRows is done.
    if (const int error = setUp(context.get(), width, height, compression, file.bytes)) {
        return failure(error);
    }
    if (const int error = encodeRows(context.get(), rgba, width, height, pitch)) {
        return failure(error);
    }
    return file;
}

PngFile encodePng(const std::uint8_t* rgba, int width, int height, int pitch) {
    return encodePng(rgba, width, height, pitch, framePngCompression());
}

}  // namespace ostrel::record
