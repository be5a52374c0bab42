/*
 * Reads the kernel's link to the running executable and drops the file name; an unreadable link
 * yields the working directory instead.
 */
#include <filesystem>
#include <system_error>

#include "paths.h"

namespace ostrel::common {

std::string programDir() {
    std::error_code ec;
    const std::filesystem::path exe = std::filesystem::read_symlink("/proc/self/exe", ec);
    if (ec) return std::filesystem::current_path().string();
    return exe.parent_path().string();
}

}  // namespace ostrel::common
