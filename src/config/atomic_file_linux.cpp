#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <optional>
#include <random>

#include "atomic_file.h"
#include "atomic_file_parts.h"
#include "common/file_io/file_descriptor.h"

namespace ostrel::config {

namespace fs = std::filesystem;

namespace {

constexpr int TEMPORARY_NAME_TRIES = 100;

std::string systemError(const std::string& what, const std::string& path, int error) {
    return what + " " + path + ": " + std::strerror(error);
}

// A new file with a name of its own beside `target`. Created with 0666 so
// that the kernel applies the umask (and any default ACL) as it does to any
// file the user makes; mkstemp would fix 0600 and leave only a umask() round
// trip to learn the mask.
struct TemporaryFile {
    common::FileDescriptor file;
    std::string path;
};

std::optional<TemporaryFile> createTemporaryBeside(const fs::path& target, int& error) {
    std::random_device seed;
    std::mt19937 random(seed());
    const std::string prefix = temporaryPrefix(target);
    for (int attempt = 0; attempt < TEMPORARY_NAME_TRIES; ++attempt) {
        const std::string path =
            (target.parent_path() / (prefix + temporarySuffix(random()))).string();
        common::FileDescriptor file(
            ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666));
        if (file.valid()) return TemporaryFile{std::move(file), path};
        if (errno != EEXIST) break;
    }
    error = errno;
    return std::nullopt;
}

// The old file's permission bits, and its owner where the process may give
// it (root saving a user's file); an owner that cannot be kept is no error.
void keepAttributes(int fd, const struct stat& old) {
    if (::fchown(fd, old.st_uid, old.st_gid) != 0) {
        // Only the group may be ours to give.
        [[maybe_unused]] const int ignored = ::fchown(fd, static_cast<uid_t>(-1), old.st_gid);
    }
    ::fchmod(fd, old.st_mode & 07777);
}

common::Result<> writeAndRename(TemporaryFile& tmp, const std::string& target,
                                const std::string& path, const std::string& content,
                                const struct stat* old) {
    const int fd = tmp.file.get();
    if (old) keepAttributes(fd, *old);
    if (!common::writeAll(fd, content) || ::fsync(fd) != 0) {
        const int error = errno;
        tmp.file.close();
        ::unlink(tmp.path.c_str());
        return {systemError("Cannot write", path, error)};
    }
    const int close_error = tmp.file.close();
    if (close_error != 0 || ::rename(tmp.path.c_str(), target.c_str()) != 0) {
        const int error = close_error != 0 ? close_error : errno;
        ::unlink(tmp.path.c_str());
        return {systemError("Cannot replace", path, error)};
    }
    removeStaleTemporaries(target);
    return {};
}

// The fallback for a folder that takes no new file: the same file, written
// from its start and cut to the new length. Not atomic, but the only way to
// save at all there.
common::Result<> rewriteInPlace(const std::string& target, const std::string& path,
                                const std::string& content) {
    common::FileDescriptor file(::open(target.c_str(), O_WRONLY | O_CLOEXEC | O_NOFOLLOW));
    if (!file.valid()) return {systemError("Cannot write", path, errno)};
    const int fd = file.get();
    const bool written = common::writeAll(fd, content) &&
                         ::ftruncate(fd, static_cast<off_t>(content.size())) == 0 &&
                         ::fsync(fd) == 0;
    const int error = errno;
    const int close_error = file.close();
    if (!written) return {systemError("Cannot write", path, error)};
    if (close_error != 0) return {systemError("Cannot write", path, close_error)};
    return {};
}

bool folderRefusesNewFiles(int error) {
    return error == EACCES || error == EPERM || error == EROFS;
}

}  // namespace

common::Result<> replaceFileContent(const std::string& path, const std::string& content) {
    const std::string target = finalLinkTarget(path);
    struct stat old {};
    const bool exists = ::stat(target.c_str(), &old) == 0;
    if (exists && !S_ISREG(old.st_mode)) {
        return {"Cannot write " + path + ": it is not a regular file"};
    }
    int error = 0;
    std::optional<TemporaryFile> tmp = createTemporaryBeside(target, error);
    if (tmp) return writeAndRename(*tmp, target, path, content, exists ? &old : nullptr);
    if (exists && folderRefusesNewFiles(error)) return rewriteInPlace(target, path, content);
    return {systemError("Cannot write", path, error)};
}

}  // namespace ostrel::config
