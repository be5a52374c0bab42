/*
 * Writes each frame to a numbered PNG file of its own. written_ is both the count of finished
 * frames and the index of the next, and it advances only after writeFile succeeds, so discard can
 * rebuild the names of exactly the files this object completed. A failed write leaves its text in
 * error_, which nothing here clears, so finish() stays false from then on.
 */
#include "png_sequence.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>

namespace ostrel::record {

namespace {

bool writeFile(const std::string& path, const std::string& bytes, std::string& error) {
    const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0) {
        error = "Unable to write " + path + " (" + std::strerror(errno) + ")";
        return false;
    }
    std::size_t done = 0;
    while (done < bytes.size()) {
        // write() may take only a part: of 100 bytes it may store 60, and the next round sends the
        // remaining 40 from offset 60.
        const ssize_t wrote = ::write(fd, bytes.data() + done, bytes.size() - done);
        if (wrote < 0 && errno == EINTR) continue;
        if (wrote <= 0) break;
        done += static_cast<std::size_t>(wrote);
    }
    const int write_errno = errno;
    const bool closed = ::close(fd) == 0;
    if (done == bytes.size() && closed) return true;
    error =
        "Unable to write " + path + " (" + std::strerror(write_errno ? write_errno : errno) + ")";
    ::unlink(path.c_str());
    return false;
}

}  // namespace

PngSequence::PngSequence(std::string folder, int width, int height)
    : folder_(std::move(folder)), encoder_(width, height) {}

std::string PngSequence::framePath(const std::string& folder, long long index) {
    char name[32];
    // Six digits are a minimum: index 42 gives frame_000042.png, and 1000000 gives seven digits.
    // The longest long long still fits in the 32 bytes.
    std::snprintf(name, sizeof name, "frame_%06lld.png", index);
    return folder + (folder.ends_with('/') ? "" : "/") + name;
}

bool PngSequence::write(const SDL_Surface* frame) {
    const std::string& png =
        encoder_.encode(static_cast<const std::uint8_t*>(frame->pixels), frame->pitch);
    if (!writeFile(framePath(folder_, written_), png, error_)) return false;
    ++written_;
    return true;
}

void PngSequence::discard() {
    for (long long index = 0; index < written_; ++index) {
        ::unlink(framePath(folder_, index).c_str());
    }
    written_ = 0;
}

}  // namespace ostrel::record
