/*
 * Maps each operation to one system call, whose errno is what the caller gets to see.
 */
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

#include "file_open.h"

namespace ostrel::common {

int openForReading(const std::string& path) {
    // Without O_NONBLOCK, opening a FIFO that has no writer would block; reads of regular files
    // are unaffected.
    return ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
}

int openForWriting(const std::string& path) {
    return ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
}

int openNullDevice() {
    return ::open("/dev/null", O_WRONLY | O_CLOEXEC);
}

void removeFile(const std::string& path) {
    ::unlink(path.c_str());
}

int syncFileData(int fd) {
    // Unlike fsync, fdatasync may skip metadata that is not needed to read the data back, such as
    // the modification time.
    return ::fdatasync(fd);
}

FileStatus statusOf(const std::string& path) {
    struct stat info {};
    // stat follows symbolic links, so a link to a regular file counts as regular.
    if (::stat(path.c_str(), &info) != 0) return {errno, false};
    return {0, S_ISREG(info.st_mode)};
}

}  // namespace ostrel::common
