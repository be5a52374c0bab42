/*
 * Decides whether an image may be decoded or kept, from its size and from what the skin has
 * already used. ImageBudget keeps two running totals that are charged separately, and
 * declaredImageSize supplies a size before decoding.
 */
#include "image_limits.h"

#include <QImageReader>
#include <QString>
#include <array>
#include <fstream>

#include "common/utf8_path.h"

namespace ostrel::skin {

bool imageSizeAllowed(long long width, long long height) {
    // The sides are tested first, so the product is formed only when neither exceeds its limit.
    // 16384x4096 is exactly the largest area allowed.
    return width <= MAX_IMAGE_SIDE && height <= MAX_IMAGE_SIDE &&
           width * height <= MAX_IMAGE_PIXELS;
}

bool ImageBudget::takeDecoded(long long pixels) {
    // Compares with what remains: with a limit of 100 and 70 taken, 40 is refused and 30 still
    // fits.
    if (pixels > max_decoded_ - decoded_) return false;
    decoded_ += pixels;
    return true;
}

bool ImageBudget::takeKept(long long pixels) {
    if (pixels > max_kept_ - kept_) return false;
    kept_ += pixels;
    return true;
}

namespace {

// Image types 1-3 (uncompressed) and 9-11 (run-length): colour-mapped,
// true-colour and grey; the sides are little-endian at bytes 12 and 14.
std::optional<ImageSize> tgaHeaderSize(const std::string& path) {
    std::ifstream file(common::utf8Path(path), std::ios::binary);
    std::array<unsigned char, 18> header{};
    if (!file.read(reinterpret_cast<char*>(header.data()), header.size())) return std::nullopt;
    // Clearing bit 3 folds the run-length types onto the plain ones: 10 becomes 2.
    const unsigned type = header[2] & 0xF7u;
    if (type < 1 || type > 3) return std::nullopt;
    return ImageSize{header[12] | (header[13] << 8), header[14] | (header[15] << 8)};
}

bool hasTgaName(const std::string& path) {
    const std::string name = QString::fromStdString(path).toLower().toStdString();
    return name.ends_with(".tga");
}

}  // namespace

std::optional<ImageSize> declaredImageSize(const std::string& path) {
    if (hasTgaName(path)) return tgaHeaderSize(path);
    QImageReader reader(QString::fromStdString(path));
    const QSize size = reader.size();
    if (!size.isValid()) return std::nullopt;
    return ImageSize{size.width(), size.height()};
}

}  // namespace ostrel::skin
