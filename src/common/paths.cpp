#include "paths.h"

#include <filesystem>
#include <system_error>

#include "utf8_path.h"

namespace ostrel::common {

namespace fs = std::filesystem;

namespace {
std::string resource_dir_override;
std::string font_file_override;
}  // namespace

std::string resourceDir() {
    if (!resource_dir_override.empty()) return resource_dir_override;
    return utf8Text(fs::absolute(utf8Path(programDir())));
}

void setResourceDir(const std::string& dir) {
    resource_dir_override = dir;
}

std::string resource_path(const std::string& relative_path) {
    return utf8Text(utf8Path(resourceDir()) / utf8Path(relative_path));
}

std::string fontFile() {
    if (!font_file_override.empty()) return font_file_override;
    return resource_path("font.ttf");
}

void setFontFile(const std::string& path) {
    font_file_override = path;
}

}  // namespace ostrel::common
