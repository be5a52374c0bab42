#pragma once

#include <string_view>

// Open files as the kernel gives them: the owner of one descriptor, and
// writing a whole buffer to one.
namespace ostrel::common {

// Owns one open file descriptor (-1: none) and closes it when it goes.
class FileDescriptor final {
public:
    FileDescriptor() = default;
    explicit FileDescriptor(int fd) : fd_(fd) {}
    ~FileDescriptor();
    FileDescriptor(FileDescriptor&& other) noexcept : fd_(other.release()) {}
    FileDescriptor& operator=(FileDescriptor&& other) noexcept;
    FileDescriptor(const FileDescriptor&) = delete;
    FileDescriptor& operator=(const FileDescriptor&) = delete;

    bool valid() const { return fd_ >= 0; }
    int get() const { return fd_; }
    // Gives the descriptor up without closing it.
    int release();
    // Closes now, for a caller who must know whether the file took the
    // last writes: 0, or the errno of a failed close. Nothing to close is 0.
    int close();

private:
    int fd_ = -1;
};

// Writes all of `bytes`, again after a partial write or a signal. False,
// with errno saying why (EIO for a write that took nothing), when it stops.
bool writeAll(int fd, std::string_view bytes);

}  // namespace ostrel::common
