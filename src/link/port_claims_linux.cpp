/*
 * Marks a port as taken with a small file under an open-file lock, and finds out who holds one.
 * claim() opens or creates the file, locks it, confirms that the path still names it and only then
 * writes the profile; the descriptor moves into the PortClaim, whose lifetime is the lock's.
 * holderOf() asks the kernel about the lock without taking it. Both get the path through
 * claimName, so they meet at one file.
 */
#include <fcntl.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <functional>
#include <utility>

#include "port_claims.h"

namespace ostrel::link {

namespace {

// A claim file unlinked by its owner between our open and our lock is no
// claim; a fresh file is tried this many times before giving up.
constexpr int CLAIM_TRIES = 5;
constexpr std::size_t MAX_PROFILE_TEXT = 256;

// The claim file's name: the device number for a device, so that every path
// to it (links included) meets in one claim; a hash of the path otherwise.
std::string claimName(const std::string& device) {
    struct stat info {};
    char name[64];
    // stat follows links, and st_rdev is the number of the device itself: a node with major 188
    // and minor 0 gives "dev-188-0" through every link to it. A device that does not exist falls
    // through to the hash.
    if (::stat(device.c_str(), &info) == 0 && S_ISCHR(info.st_mode)) {
        std::snprintf(name, sizeof name, "dev-%u-%u", ::major(info.st_rdev), ::minor(info.st_rdev));
        return name;
    }
    std::error_code error;
    const std::string path = std::filesystem::weakly_canonical(device, error).string();
    std::snprintf(name, sizeof name, "path-%016zx", std::hash<std::string>{}(path));
    return name;
}

struct flock wholeFile(short type) {
    // The zeroed start and length cover the file from byte 0 to its end, however it grows. The
    // F_OFD commands also require l_pid to be 0.
    struct flock lock {};
    lock.l_type = type;
    lock.l_whence = SEEK_SET;
    return lock;
}

std::string readProfile(int fd) {
    char text[MAX_PROFILE_TEXT];
    // A profile longer than the buffer comes back cut; an empty or unreadable file gives "".
    const ssize_t n = ::pread(fd, text, sizeof text, 0);
    if (n <= 0) return {};
    std::string profile(text, static_cast<std::size_t>(n));
    const std::size_t line_end = profile.find('\n');
    return line_end == std::string::npos ? profile : profile.substr(0, line_end);
}

bool stillLinked(int fd, const std::string& path) {
    struct stat opened {
    }, linked{};
    return ::fstat(fd, &opened) == 0 && ::stat(path.c_str(), &linked) == 0 &&
           opened.st_ino == linked.st_ino && opened.st_dev == linked.st_dev;
}

std::string systemError(const std::string& what, const std::string& path) {
    return what + " " + path + ": " + std::strerror(errno);
}

}  // namespace

// Unlinked while still locked, so that no one can lock the old file after.
void PortClaim::release() {
    // A claim without a valid descriptor owns no file, so it must not unlink a path.
    if (!file_.valid()) return;
    ::unlink(path_.c_str());
    file_.close();
}

ClaimResult PortClaims::claim(const std::string& device, const std::string& profile) const {
    ClaimResult result;
    std::error_code made;
    std::filesystem::create_directories(folder, made);
    const std::string path = (std::filesystem::path(folder) / claimName(device)).string();
    for (int attempt = 0; attempt < CLAIM_TRIES; ++attempt) {
        // O_CLOEXEC keeps a started program from inheriting the descriptor, and the lock with it.
        common::FileDescriptor file(
            ::open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0600));
        if (!file.valid()) {
            result.error = systemError("Cannot claim the port in", path);
            return result;
        }
        const int fd = file.get();
        struct flock lock = wholeFile(F_WRLCK);
        // Does not wait. The lock belongs to this open of the file, so a second claim within the
        // same process is refused too.
        if (::fcntl(fd, F_OFD_SETLK, &lock) != 0) {
            if (errno == EAGAIN || errno == EACCES)
                result.holder = readProfile(fd);
            else
                result.error = systemError("Cannot lock", path);
            return result;
        }
        // Without this check two copies could both succeed, one locking the unlinked file and the
        // other its successor under the same path.
        if (!stillLinked(fd, path)) continue;
        const std::string text = profile + "\n";
        // Emptied first, so a shorter profile leaves no tail of a longer one. When the write fails
        // the claim is still handed over, with `error` set beside it.
        const bool written = ::ftruncate(fd, 0) == 0 && ::pwrite(fd, text.data(), text.size(), 0) ==
                                                            static_cast<ssize_t>(text.size());
        result.claim = PortClaim(std::move(file), path);
        if (!written) result.error = systemError("Cannot write", path);
        return result;
    }
    result.error = "Cannot claim the port in " + path + ": it keeps being replaced";
    return result;
}

std::optional<std::string> PortClaims::holderOf(const std::string& device) const {
    const std::string path = (std::filesystem::path(folder) / claimName(device)).string();
    const common::FileDescriptor file(::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW));
    if (!file.valid()) return std::nullopt;
    struct flock lock = wholeFile(F_WRLCK);
    // Asks whether a write lock could be placed, which any existing lock prevents; the kernel
    // answers F_UNLCK when nothing stands in the way.
    if (::fcntl(file.get(), F_OFD_GETLK, &lock) != 0 || lock.l_type == F_UNLCK) return std::nullopt;
    return readProfile(file.get());
}

}  // namespace ostrel::link
