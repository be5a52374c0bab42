/*
 * Turns finished frames into numbered PNG files. A frame takes its number from write() or from the
 * caller, is compressed by an encoder borrowed from a shared pool, and reaches the disk outside
 * the lock. One mutex guards the pool, the frame count and the first failure, so writeNumbered()
 * can run on several threads together.
 */
#include "png_sequence.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <system_error>

#include "common/file_io/file_descriptor.h"
#include "common/file_io/file_open.h"
#include "png_encoder.h"

namespace ostrel::record {

namespace {

// Frames are written from several threads, so not through strerror's buffer.
std::string unableToWrite(const std::string& path, int error_number) {
    return "Unable to write " + path + " (" + std::generic_category().message(error_number) + ")";
}

common::Result<> writeFile(const std::string& path, const std::string& bytes) {
    common::FileDescriptor file(common::openForWriting(path));
    if (!file.valid()) return {unableToWrite(path, errno)};
    // errno is saved before the close, which may overwrite it. A failed close counts as a failed
    // write, because a late disk error can surface there.
    const int write_error = common::writeAll(file.get(), bytes) ? 0 : errno;
    const int close_error = file.close();
    if (write_error == 0 && close_error == 0) return {};
    common::removeFile(path);
    return {unableToWrite(path, write_error ? write_error : close_error)};
}

}  // namespace

PngSequence::PngSequence(std::string folder) : folder_(std::move(folder)) {}

std::string PngSequence::framePath(const std::string& folder, long long index) {
    char name[32];
    std::snprintf(name, sizeof name, "frame_%06lld.png", index);
    return folder + (folder.ends_with('/') ? "" : "/") + name;
}

// next_ changes outside the mutex, so calls to write() must come one at a time.
common::Result<> PngSequence::write(const SDL_Surface* frame) {
    return writeNumbered(frame, next_++);
}

common::Result<> PngSequence::writeNumbered(const SDL_Surface* frame, long long index) {
    {
        // Counted before the file exists, so that discard() also covers a frame still in progress.
        // If frame 7 arrives first, frames_ becomes 8, and a later frame 3 leaves it there.
        std::lock_guard lock(mutex_);
        frames_ = std::max(frames_, index + 1);
    }
    const std::string path = framePath(folder_, index);
    std::unique_ptr<PngEncoder> encoder = takeEncoder();
    const PngFile png = encoder->encode(static_cast<const std::uint8_t*>(frame->pixels), frame->w,
                                        frame->h, frame->pitch);
    // Returned before the disk work, so another thread can encode with it meanwhile.
    giveBack(std::move(encoder));
    if (!png.ok()) return fail("Unable to encode " + path + " (" + png.error + ")");
    common::Result<> written = writeFile(path, png.value);
    if (!written.ok()) return fail(std::move(written.error));
    return {};
}

std::unique_ptr<PngEncoder> PngSequence::takeEncoder() {
    {
        std::lock_guard lock(mutex_);
        if (!idle_encoders_.empty()) {
            std::unique_ptr<PngEncoder> encoder = std::move(idle_encoders_.back());
            idle_encoders_.pop_back();
            return encoder;
        }
    }
    // Built outside the lock. The pool grows no larger than the number of threads that were
    // encoding at once.
    return std::make_unique<PngEncoder>();
}

void PngSequence::giveBack(std::unique_ptr<PngEncoder> encoder) {
    std::lock_guard lock(mutex_);
    idle_encoders_.push_back(std::move(encoder));
}

common::Result<> PngSequence::fail(std::string error) {
    std::lock_guard lock(mutex_);
    if (first_failure_.empty()) first_failure_ = error;
    return {std::move(error)};
}

common::Result<> PngSequence::finish() {
    std::lock_guard lock(mutex_);
    return {first_failure_};
}

void PngSequence::discard() {
    std::lock_guard lock(mutex_);
    for (long long index = 0; index < frames_; ++index) {
        common::removeFile(framePath(folder_, index));
    }
    frames_ = 0;
    next_ = 0;
}

}  // namespace ostrel::record
