#include "png_decoder.h"

#include <spng.h>

#include <array>
#include <cstdio>
#include <cstring>
#include <memory>

#include "common/c_file.h"
#include "image_limits.h"

namespace ostrel::skin {

namespace {

// Ancillary chunks (text, colour profiles...) are kept in memory while a
// file is read; none of a skin's images needs more than this.
constexpr std::size_t MAX_CHUNK_BYTES = 64 * 1024 * 1024;
constexpr std::size_t MAX_CHUNK_CACHE_BYTES = 64 * 1024 * 1024;
constexpr std::array<unsigned char, 8> PNG_SIGNATURE = {0x89, 'P',  'N',  'G',
                                                        '\r', '\n', 0x1A, '\n'};

struct FileCloser {
    void operator()(std::FILE* file) const { std::fclose(file); }
};
using FilePtr = std::unique_ptr<std::FILE, FileCloser>;

struct ContextDeleter {
    void operator()(spng_ctx* context) const { spng_ctx_free(context); }
};
using ContextPtr = std::unique_ptr<spng_ctx, ContextDeleter>;

PngDecode failure(int error) {
    return {nullptr, spng_strerror(error)};
}

ContextPtr limitedContext() {
    ContextPtr context(spng_ctx_new(0));
    // A context whose limits did not take would decode whatever a file claims.
    if (!context || spng_set_image_limits(context.get(), MAX_IMAGE_SIDE, MAX_IMAGE_SIDE) != 0 ||
        spng_set_chunk_limits(context.get(), MAX_CHUNK_BYTES, MAX_CHUNK_CACHE_BYTES) != 0) {
        return nullptr;
    }
    return context;
}

// The whole image into the surface's pixels, which SDL then owns.
PngDecode decodeInto(spng_ctx* context, const spng_ihdr& header) {
    const int width = static_cast<int>(header.width);
    const int height = static_cast<int>(header.height);
    std::size_t bytes = 0;
    if (const int error = spng_decoded_image_size(context, SPNG_FMT_RGBA8, &bytes)) {
        return failure(error);
    }
    common::SurfacePtr image(
        SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_RGBA32));
    if (!image) return {nullptr, SDL_GetError()};
    if (static_cast<std::size_t>(image->pitch) * static_cast<std::size_t>(height) != bytes) {
        return {nullptr, "unexpected row size"};
    }
    if (const int error =
            spng_decode_image(context, image->pixels, bytes, SPNG_FMT_RGBA8, SPNG_DECODE_TRNS)) {
        return failure(error);
    }
    return {std::move(image), ""};
}

bool overUserLimit(int error) {
    return error == SPNG_EUSER_WIDTH || error == SPNG_EUSER_HEIGHT;
}

// The header of a file whose sides the limited context refused, read again
// without limits (no pixel memory is taken to read it) so that the refusal
// can name the size.
PngDecode refuseOversized(const std::string& path, const SizeCheck& allowed) {
    const FilePtr file(common::openCFile(path, "rb"));
    const ContextPtr context(spng_ctx_new(0));
    spng_ihdr header{};
    if (!file || !context || spng_set_png_file(context.get(), file.get()) ||
        spng_get_ihdr(context.get(), &header)) {
        return {nullptr, "larger than " + std::to_string(MAX_IMAGE_SIDE) + " pixels a side"};
    }
    if (allowed(header.width, header.height)) return {nullptr, "too large"};
    return {};
}

}  // namespace

bool isPngFile(const std::string& path) {
    const FilePtr file(common::openCFile(path, "rb"));
    std::array<unsigned char, PNG_SIGNATURE.size()> start{};
    return file && std::fread(start.data(), 1, start.size(), file.get()) == start.size() &&
           start == PNG_SIGNATURE;
}

PngDecode decodePng(const std::string& path, const SizeCheck& allowed) {
    const FilePtr file(common::openCFile(path, "rb"));
    if (!file) return {nullptr, std::strerror(errno)};
    const ContextPtr context = limitedContext();
    if (!context) return {nullptr, "out of memory"};
    if (const int error = spng_set_png_file(context.get(), file.get())) return failure(error);
    spng_ihdr header{};
    if (const int error = spng_get_ihdr(context.get(), &header)) {
        return overUserLimit(error) ? refuseOversized(path, allowed) : failure(error);
    }
    if (!allowed(header.width, header.height)) return {};
    return decodeInto(context.get(), header);
}

}  // namespace ostrel::skin
