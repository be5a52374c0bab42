#include "paths.h"

#include <filesystem>
#include <system_error>

namespace ostrel::common {

namespace fs = std::filesystem;

std::string programDir() {
    std::error_code ec;
    const fs::path exe = fs::read_symlink("/proc/self/exe", ec);
    if (ec) return fs::current_path().string();
    return exe.parent_path().string();
}

std::string ResourceFiles::file(const std::string& name) const {
    return (fs::path(dir) / name).string();
}

ResourceFiles besideProgram() {
    const std::string dir = fs::absolute(programDir()).string();
    return {dir, (fs::path(dir) / "font.ttf").string()};
}

}  // namespace ostrel::common
