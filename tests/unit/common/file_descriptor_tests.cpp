/*
 * Checks who closes a descriptor and when, and that writeAll delivers a whole buffer or stops with
 * errno set. Pipes supply real descriptors whose state the system can confirm, and /dev/full
 * supplies a write that fails.
 */
#include <fcntl.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <cerrno>
#include <string>
#include <thread>

#include "common/file_io/file_descriptor.h"

namespace ostrel::common {
namespace {

// F_GETFD changes nothing and fails on a closed descriptor, so it can be asked at any time.
bool isOpen(int fd) {
    return ::fcntl(fd, F_GETFD) != -1;
}

TEST(FileDescriptor, ClosesOnceWhereverItsOwnershipEnds) {
    int ends[2];
    ASSERT_EQ(::pipe(ends), 0);
    FileDescriptor write_end(ends[1]);
    {
        FileDescriptor read_end(ends[0]);
        FileDescriptor moved(std::move(read_end));
        EXPECT_FALSE(read_end.valid());
        EXPECT_TRUE(isOpen(ends[0]));
    }
    EXPECT_FALSE(isOpen(ends[0]));

    FileDescriptor other;
    other = std::move(write_end);
    EXPECT_EQ(other.get(), ends[1]);
    EXPECT_EQ(other.close(), 0);
    EXPECT_FALSE(isOpen(ends[1]));
    EXPECT_EQ(other.close(), 0) << "nothing left to close";
}

// A pipe takes 64 KiB at a time: a larger buffer arrives in partial writes.
TEST(WriteAll, WritesEveryByteThroughPartialWrites) {
    int ends[2];
    ASSERT_EQ(::pipe(ends), 0);
    FileDescriptor read_end(ends[0]);
    FileDescriptor write_end(ends[1]);
    const std::string bytes(1 << 20, 'x');
    std::string received;
    // The reader has to run alongside: 1 MiB doesn't fit into the pipe, so without it writeAll
    // would block for good.
    std::thread reader([&] {
        char buffer[4096];
        ssize_t n = 0;
        while ((n = ::read(read_end.get(), buffer, sizeof buffer)) > 0) {
            received.append(buffer, static_cast<std::size_t>(n));
        }
    });
    const bool wrote = writeAll(write_end.get(), bytes);
    // The reader sees the end only when the write end is closed, so join() would hang if it came
    // first.
    write_end.close();
    reader.join();
    EXPECT_TRUE(wrote);
    EXPECT_EQ(received.size(), bytes.size());
}

TEST(WriteAll, StopsWithTheReasonOnAFullDevice) {
    FileDescriptor full(::open("/dev/full", O_WRONLY | O_CLOEXEC));
    ASSERT_TRUE(full.valid());
    errno = 0;
    EXPECT_FALSE(writeAll(full.get(), "data"));
    EXPECT_EQ(errno, ENOSPC);
}

}  // namespace
}  // namespace ostrel::common
