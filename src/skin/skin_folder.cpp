/*
 * Decides containment by comparing paths twice, first as text and then as resolved on disk, and
 * both must agree.
 */
#include "skin_folder.h"

#include <algorithm>
#include <filesystem>

namespace ostrel::skin {

namespace {

namespace fs = std::filesystem;

bool within(const fs::path& file, const fs::path& dir) {
    // Whole components are compared: "/skins/a.png" against "/skin" gives "../skins/a.png", which
    // is outside.
    const fs::path inside = file.lexically_relative(dir);
    return !inside.empty() && inside.is_relative() &&
           std::none_of(inside.begin(), inside.end(),
                        [](const fs::path& part) { return part == ".."; });
}

}  // namespace

bool liesInsideFolder(const std::string& file, const std::string& dir) {
    if (!within(fs::path(file).lexically_normal(), fs::path(dir).lexically_normal())) return false;
    std::error_code error;
    // canonical() needs an existing path, so a missing folder or file counts as outside.
    const fs::path real_dir = fs::canonical(dir, error);
    if (error) return false;
    const fs::path real_file = fs::canonical(file, error);
    return !error && within(real_file, real_dir);
}

}  // namespace ostrel::skin
