#include "paths.h"

#include <filesystem>
#include <system_error>

namespace ostrel::common {

namespace fs = std::filesystem;

namespace {
std::string resource_dir_override;
std::string font_file_override;
}  // namespace

std::string programDir() {
    std::error_code ec;
    const fs::path exe = fs::read_symlink("/proc/self/exe", ec);
    if (ec) return fs::current_path().string();
    return exe.parent_path().string();
}

std::string resourceDir() {
    if (!resource_dir_override.empty()) return resource_dir_override;
    return fs::absolute(programDir()).string();
}

void setResourceDir(const std::string& dir) {
    resource_dir_override = dir;
}

std::string resource_path(const std::string& relative_path) {
    return (fs::path(resourceDir()) / relative_path).string();
}

std::string fontFile() {
    if (!font_file_override.empty()) return font_file_override;
    return resource_path("font.ttf");
}

void setFontFile(const std::string& path) {
    font_file_override = path;
}

}  // namespace ostrel::common
