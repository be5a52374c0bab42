#include "atomic_file.h"

#include <chrono>
#include <cstdio>
#include <filesystem>

#include "atomic_file_parts.h"
#include "common/utf8_path.h"

// What the Linux and Windows saves share: the temporary file's name and the
// clean-up of those a killed save left behind, and following links.
namespace ostrel::config {

namespace fs = std::filesystem;

namespace {

constexpr int MAX_LINK_DEPTH = 40;                  // as the kernel's own limit for a path
constexpr std::size_t TEMPORARY_SUFFIX_LENGTH = 6;  // hex digits
constexpr std::chrono::seconds STALE_TEMPORARY_AGE{60};

bool isTemporaryName(const std::string& name, const std::string& prefix) {
    if (name.size() != prefix.size() + TEMPORARY_SUFFIX_LENGTH || !name.starts_with(prefix)) {
        return false;
    }
    return name.find_first_not_of("0123456789abcdef", prefix.size()) == std::string::npos;
}

}  // namespace

std::string temporaryPrefix(const fs::path& target) {
    return "." + common::utf8Text(target.filename()) + ".";
}

std::string temporarySuffix(unsigned random_bits) {
    char suffix[16];
    std::snprintf(suffix, sizeof suffix, "%06x", random_bits & 0xFFFFFFu);
    return suffix;
}

// A save killed between creating its temporary file and the rename leaves
// that file behind. Each later save clears those that are old enough that
// no save in progress can still own them.
void removeStaleTemporaries(const fs::path& target) {
    const std::string prefix = temporaryPrefix(target);
    const auto cutoff = fs::file_time_type::clock::now() - STALE_TEMPORARY_AGE;
    std::error_code error;
    for (const fs::directory_entry& entry : fs::directory_iterator(target.parent_path(), error)) {
        std::error_code entry_error;
        if (!isTemporaryName(common::utf8Text(entry.path().filename()), prefix)) continue;
        if (!entry.is_regular_file(entry_error) || entry.is_symlink(entry_error)) continue;
        if (entry.last_write_time(entry_error) > cutoff || entry_error) continue;
        fs::remove(entry.path(), entry_error);
    }
}

std::string finalLinkTarget(const std::string& path) {
    fs::path current = common::utf8Path(path);
    for (int depth = 0; depth < MAX_LINK_DEPTH; ++depth) {
        std::error_code error;
        if (!fs::is_symlink(current, error)) return common::utf8Text(current);
        const fs::path next = fs::read_symlink(current, error);
        if (error) return common::utf8Text(current);
        current = next.is_absolute() ? next : current.parent_path() / next;
    }
    return common::utf8Text(current);
}

}  // namespace ostrel::config
