#include "image_limits.h"

#include <SDL.h>

#include <QImageReader>
#include <QString>

namespace ostrel::skin {

bool imageSizeAllowed(long long width, long long height) {
    return width <= MAX_IMAGE_SIDE && height <= MAX_IMAGE_SIDE &&
           width * height <= MAX_IMAGE_PIXELS;
}

bool ImageBudget::takeDecoded(long long pixels) {
    if (pixels > max_decoded_ - decoded_) return false;
    decoded_ += pixels;
    return true;
}

bool ImageBudget::takeKept(long long pixels) {
    if (pixels > max_kept_ - kept_) return false;
    kept_ += pixels;
    return true;
}

std::optional<ImageSize> declaredImageSize(const std::string& path) {
    QImageReader reader(QString::fromStdString(path));
    const QSize size = reader.size();
    if (!size.isValid()) return std::nullopt;
    return ImageSize{size.width(), size.height()};
}

namespace {

// The library's own functions while a ceiling is up; the ceiling's functions
// hand every allocation they allow on to them, so memory allocated before,
// during and after the ceiling is freed by the same function.
struct MemoryFunctions {
    SDL_malloc_func malloc_function = nullptr;
    SDL_calloc_func calloc_function = nullptr;
    SDL_realloc_func realloc_function = nullptr;
    SDL_free_func free_function = nullptr;
};
MemoryFunctions underlying;
std::size_t ceiling_bytes = 0;
bool ceiling_refused = false;

bool overCeiling(std::size_t bytes) {
    if (bytes <= ceiling_bytes) return false;
    ceiling_refused = true;
    return true;
}

void* limitedMalloc(std::size_t bytes) {
    return overCeiling(bytes) ? nullptr : underlying.malloc_function(bytes);
}

void* limitedCalloc(std::size_t count, std::size_t bytes) {
    if (bytes != 0 && count > SIZE_MAX / bytes) return nullptr;
    return overCeiling(count * bytes) ? nullptr : underlying.calloc_function(count, bytes);
}

void* limitedRealloc(void* memory, std::size_t bytes) {
    return overCeiling(bytes) ? nullptr : underlying.realloc_function(memory, bytes);
}

}  // namespace

AllocationCeiling::AllocationCeiling(std::size_t bytes) {
    SDL_GetMemoryFunctions(&underlying.malloc_function, &underlying.calloc_function,
                           &underlying.realloc_function, &underlying.free_function);
    ceiling_bytes = bytes;
    ceiling_refused = false;
    SDL_SetMemoryFunctions(limitedMalloc, limitedCalloc, limitedRealloc, underlying.free_function);
}

AllocationCeiling::~AllocationCeiling() {
    SDL_SetMemoryFunctions(underlying.malloc_function, underlying.calloc_function,
                           underlying.realloc_function, underlying.free_function);
}

bool AllocationCeiling::refused() const {
    return ceiling_refused;
}

}  // namespace ostrel::skin
