/*
 * Ties a pseudo-terminal to a fixed path by way of a symbolic link. plugInAt opens the terminal
 * first, because its slave path is what placeLink then writes into the link. removeLink undoes
 * this later and needs the same target, which it compares with what the link holds before deleting
 * it.
 */
#include "device_link.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <vector>

namespace ostrel::adapter_sim {

namespace {

// readlink adds no terminating NUL, so the returned length sets where the string ends. A failed
// read gives an empty string.
std::string readLink(const std::string& path) {
    std::vector<char> target(4096);
    const ssize_t length = readlink(path.c_str(), target.data(), target.size());
    if (length < 0) return {};
    return std::string(target.data(), static_cast<std::size_t>(length));
}

}  // namespace

common::Result<> placeLink(const std::string& link_path, const std::string& target) {
    struct stat existing {};
    // lstat looks at the link itself, so a link whose terminal is gone still counts as a link and
    // can be replaced.
    if (lstat(link_path.c_str(), &existing) == 0 && !S_ISLNK(existing.st_mode)) {
        return {link_path + " exists and is not a symbolic link; not replacing it"};
    }
    // A fresh link beside the old one, renamed over it: the path never
    // points nowhere and never at a half-made link.
    const std::string temporary = link_path + ".new-" + std::to_string(getpid());
    if (symlink(target.c_str(), temporary.c_str()) != 0) {
        return {link_path + ": " + std::strerror(errno)};
    }
    if (rename(temporary.c_str(), link_path.c_str()) != 0) {
        // The reason is saved first because unlink may overwrite errno.
        const std::string reason = std::strerror(errno);
        unlink(temporary.c_str());
        return {link_path + ": " + reason};
    }
    return {};
}

common::Result<std::unique_ptr<PseudoTerminal>> plugInAt(const std::string& link_path) {
    common::Result<std::unique_ptr<PseudoTerminal>> opened = PseudoTerminal::open();
    if (!opened.ok()) return opened;
    common::Result<> placed = placeLink(link_path, opened.value->slavePath());
    if (!placed.ok()) return {.error = std::move(placed.error)};
    return opened;
}

void removeLink(const std::string& link_path, const std::string& target) {
    struct stat existing {};
    if (lstat(link_path.c_str(), &existing) != 0 || !S_ISLNK(existing.st_mode)) return;
    if (readLink(link_path) != target) return;
    unlink(link_path.c_str());
}

}  // namespace ostrel::adapter_sim
