/*
 * Builds two lookup tables from a loaded skin that decide which image files can be sent: one leads
 * from an image's full path to its URL, the other from its decoded path relative to the skin
 * folder back to the full path. The constructor fills both through add(), so a request is answered
 * by a table hit and never by joining its text to a folder. fileFor() checks the file on disk
 * again at each request, since it can change after the tables were built.
 */
#include "skin_files.h"

#include <QByteArray>
#include <filesystem>
#include <system_error>

#include "skin/skin_folder.h"

namespace ostrel::serve {

namespace {

namespace fs = std::filesystem;

bool hasParentStep(const fs::path& path) {
    for (const fs::path& part : path) {
        if (part == "..") return true;
    }
    return false;
}

std::string percentEncoded(const std::string& relative_path) {
    return QByteArray::fromStdString(relative_path).toPercentEncoding("/").toStdString();
}

// Only a regular file is sent: a link to a folder or a device is not an image.
bool isRegularFile(const std::string& path) {
    // With an error code passed in, a missing or unreadable file gives false instead of an
    // exception.
    std::error_code error;
    return fs::is_regular_file(path, error);
}

}  // namespace

SkinFiles::SkinFiles(const skin::Skin& skin) : SkinFiles(skin, 0) {}

SkinFiles::SkinFiles(const skin::Skin& skin, int revision) : dir_(skin.dir), revision_(revision) {
    for (const auto& background : skin.backgrounds) add(background.image);
    for (const auto& element : skin.details) add(element.image);
    for (const auto& element : skin.buttons) add(element.image);
    for (const auto& element : skin.rangebuttons) add(element.image);
    for (const auto& element : skin.sticks) add(element.image);
    for (const auto& element : skin.analogs) add(element.image);
}

void SkinFiles::add(const std::string& image_path) {
    // Elements may share an image, and the first entry for it stands.
    if (image_path.empty() || url_by_image_.count(image_path)) return;
    if (!skin::liesInsideFolder(image_path, dir_)) return;
    // With the folder "skins/a", the image "skins/a/./img/b 1.png" becomes "img/b 1.png" here and
    // "/skin/img/b%201.png" as its URL.
    const fs::path relative = fs::path(image_path)
                                  .lexically_normal()
                                  .lexically_relative(fs::path(dir_).lexically_normal());
    const std::string relative_text = relative.generic_string();
    url_by_image_[image_path] = SKIN_URL_PREFIX + percentEncoded(relative_text);
    image_by_relative_path_[relative_text] = image_path;
}

const std::string* SkinFiles::urlFor(const std::string& image_path) const {
    const auto found = url_by_image_.find(image_path);
    return found == url_by_image_.end() ? nullptr : &found->second;
}

std::optional<std::string> SkinFiles::fileFor(const std::string& url_path) const {
    const std::string prefix = SKIN_URL_PREFIX;
    if (url_path.compare(0, prefix.size(), prefix) != 0) return std::nullopt;
    const std::string relative =
        QByteArray::fromPercentEncoding(QByteArray::fromStdString(url_path.substr(prefix.size())))
            .toStdString();
    // Tested after decoding, so that "%2e%2e" is caught like "..".
    if (relative.find('\0') != std::string::npos || hasParentStep(fs::path(relative))) {
        return std::nullopt;
    }
    const auto found = image_by_relative_path_.find(relative);
    if (found == image_by_relative_path_.end()) return std::nullopt;
    if (!skin::liesInsideFolder(found->second, dir_) || !isRegularFile(found->second)) {
        return std::nullopt;
    }
    return found->second;
}

}  // namespace ostrel::serve
