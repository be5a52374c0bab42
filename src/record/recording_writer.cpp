/*
 * Turns controller packets into text lines and gets them to disk from a second thread. The frame
 * loop formats each line and appends it to pending_, which run() swaps out and writes to the file.
 * The mutex covers that buffer, the stop flag and the write error. A write error ends the thread,
 * then surfaces once through takeError() and again from stop(), which must join the thread before
 * the file is closed.
 */
#include "recording_writer.h"

#include <cerrno>
#include <cstring>

#include "common/file_io/file_open.h"
#include "recording_format.h"

namespace ostrel::record {

namespace {
constexpr std::chrono::seconds SYNC_INTERVAL{1};
}

common::Result<std::unique_ptr<RecordingWriter>> RecordingWriter::start(
    const std::string& path, std::span<const common::ConsoleInfo> consoles) {
    common::FileDescriptor file(common::openForWriting(path));
    if (!file.valid()) {
        return {.error =
                    "Unable to create the recording " + path + " (" + std::strerror(errno) + ")"};
    }
    std::unique_ptr<RecordingWriter> writer(new RecordingWriter(path, std::move(file), consoles));
    // Set before the thread exists, so no lock is needed and the header precedes every packet
    // line.
    writer->pending_ = openingHeader(std::chrono::system_clock::now());
    // The raw pointer stays valid when the unique_ptr is moved to the caller, and the destructor
    // joins the thread before the object goes.
    writer->thread_ = std::thread([w = writer.get()] { w->run(); });
    return common::success(std::move(writer));
}

RecordingWriter::RecordingWriter(std::string path, common::FileDescriptor file,
                                 std::span<const common::ConsoleInfo> consoles)
    : path_(std::move(path)),
      file_(std::move(file)),
      started_(std::chrono::steady_clock::now()),
      consoles_(consoles) {}

RecordingWriter::~RecordingWriter() {
    // What went wrong was reported by takeError() or the caller's stop().
    [[maybe_unused]] const common::Result<> stopped = stop();
}

void RecordingWriter::addPacket(std::chrono::steady_clock::time_point arrived,
                                std::string_view packet) {
    // Until a packet's length matches a console, each one is skipped and the next may still
    // decide.
    if (console_.empty()) {
        const auto console = consoleForPacketLength(packet.size(), consoles_);
        if (!console) {
            ++skipped_;
            return;
        }
        console_ = std::string(*console);
        packet_length_ = packet.size();
        line_ = consoleLine(console_);
    } else if (packet.size() != packet_length_) {
        ++skipped_;
        return;
    }
    // Microseconds since the start: a packet arriving 1.5 s in gets 1500000.
    const auto since_start =
        std::chrono::duration_cast<std::chrono::microseconds>(arrived - started_).count();
    appendPacketLine(line_, since_start, packet);
    ++packets_;
    {
        const std::lock_guard lock(mutex_);
        if (error_.empty()) pending_ += line_;
    }
    line_.clear();
}

// Swaps the buffer out under the lock and writes it outside, so the frame
// loop waits at most for a swap, never for the disk. The data also goes to
// the device once a second, which keeps the loss after a power cut small.
void RecordingWriter::run() {
    std::string writing;
    auto last_sync = std::chrono::steady_clock::now();
    bool stopping = false;
    while (!stopping) {
        {
            std::unique_lock lock(mutex_);
            wake_.wait_for(lock, WRITE_INTERVAL, [this] { return stopping_; });
            // Read under the same lock as the swap, so the last round takes everything appended
            // before stop() set the flag.
            stopping = stopping_;
            writing.swap(pending_);
        }
        // When stopping, an empty buffer still goes on, so that earlier writes get their final
        // sync.
        if (writing.empty() && !stopping) continue;
        const bool wrote = common::writeAll(file_.get(), writing);
        // Saved at once, because later calls may overwrite errno.
        const int write_errno = errno;
        writing.clear();
        const auto now = std::chrono::steady_clock::now();
        if (wrote && (stopping || now - last_sync >= SYNC_INTERVAL)) {
            common::syncFileData(file_.get());
            last_sync = now;
        }
        if (wrote) continue;
        const std::lock_guard lock(mutex_);
        error_ = "Unable to write the recording " + path_ + " (" + std::strerror(write_errno) + ")";
        // Cleared under the lock that publishes error_; addPacket() then appends nothing more, so
        // the buffer cannot grow with no thread to empty it.
        pending_.clear();
        return;
    }
}

common::Result<> RecordingWriter::stop() {
    if (thread_.joinable()) {
        {
            const std::lock_guard lock(mutex_);
            stopping_ = true;
        }
        wake_.notify_one();
        thread_.join();
        // Needs no lock, since the joined thread can no longer write error_.
        final_error_ = error_;
    }
    const int close_error = file_.close();
    // An earlier write error takes precedence over one from closing.
    if (close_error != 0 && final_error_.empty()) {
        final_error_ =
            "Unable to finish the recording " + path_ + " (" + std::strerror(close_error) + ")";
    }
    return {final_error_};
}

std::optional<std::string> RecordingWriter::takeError() {
    const std::lock_guard lock(mutex_);
    if (error_.empty() || error_taken_) return std::nullopt;
    error_taken_ = true;
    return error_;
}

}  // namespace ostrel::record
