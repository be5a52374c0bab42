/*
 * Tracks ownership through a single value: giving a descriptor up, by release or close, first sets
 * the member to -1, so a destructor that runs later finds nothing to close.
 */
#include "file_descriptor.h"

#include <unistd.h>

#include <cerrno>
#include <utility>

namespace ostrel::common {

FileDescriptor::~FileDescriptor() {
    close();
}

FileDescriptor& FileDescriptor::operator=(FileDescriptor&& other) noexcept {
    // Moving an object onto itself would otherwise close the very descriptor it should keep.
    if (this != &other) {
        close();
        fd_ = other.release();
    }
    return *this;
}

int FileDescriptor::release() {
    return std::exchange(fd_, -1);
}

int FileDescriptor::close() {
    if (fd_ < 0) return 0;
    // The descriptor is gone even when close fails: never close it twice.
    const int closed = ::close(std::exchange(fd_, -1));
    return closed == 0 ? 0 : errno;
}

bool writeAll(int fd, std::string_view bytes) {
    while (!bytes.empty()) {
        const ssize_t wrote = ::write(fd, bytes.data(), bytes.size());
        // A signal came before any byte was taken, so the same bytes are offered again.
        if (wrote < 0 && errno == EINTR) continue;
        if (wrote <= 0) {
            if (wrote == 0) errno = EIO;
            return false;
        }
        // After a write of 4 out of 10 bytes, the next pass offers the last 6.
        bytes.remove_prefix(static_cast<std::size_t>(wrote));
    }
    return true;
}

}  // namespace ostrel::common
