#pragma once

#include <chrono>
#include <condition_variable>
#include <cstddef>
#include <memory>
#include <mutex>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <thread>

#include "common/file_io/file_descriptor.h"
#include "common/game_console/game_console.h"
#include "common/result.h"

namespace ostrel::record {

// Writes a recording while the frame loop runs. The loop only appends lines
// to a buffer in memory; a thread of the writer's own empties it into the
// file at least every WRITE_INTERVAL, so the disk never holds up a frame and
// a crash or a pulled cable costs at most the last interval.
class RecordingWriter final {
public:
    static constexpr std::chrono::milliseconds WRITE_INTERVAL{250};

    // Creates (or empties) the file at `path`, writes the opening header and
    // starts the writer thread; the recording's clock starts now. The error
    // names the file and the reason when it cannot be created. The console
    // is the one of `consoles` whose packets are as long as the first.
    static common::Result<std::unique_ptr<RecordingWriter>> start(
        const std::string& path,
        std::span<const common::ConsoleInfo> consoles = common::consoles());
    ~RecordingWriter();
    RecordingWriter(const RecordingWriter&) = delete;
    RecordingWriter& operator=(const RecordingWriter&) = delete;

    // One complete controller packet as the adapter sent it, received at
    // `arrived` on the steady clock. The first packet fixes the console; a
    // packet of another length is left out and counted in skipped(). Called
    // from the frame loop only; never waits for the disk.
    void addPacket(std::chrono::steady_clock::time_point arrived, std::string_view packet);

    // Writes what is left, closes the file and ends the thread. Fails with
    // the first write error; later calls return the same.
    common::Result<> stop();

    // The first write error, once; nothing while the writes go well. After an
    // error the writer drops further packets.
    std::optional<std::string> takeError();

    std::size_t packets() const { return packets_; }
    std::size_t skipped() const { return skipped_; }
    const std::string& path() const { return path_; }

private:
    RecordingWriter(std::string path, common::FileDescriptor file,
                    std::span<const common::ConsoleInfo> consoles);
    void run();

    const std::string path_;
    common::FileDescriptor file_;
    const std::chrono::steady_clock::time_point started_;
    const std::span<const common::ConsoleInfo> consoles_;
    std::string console_;  // frame loop only
    std::size_t packet_length_ = 0;
    std::size_t packets_ = 0;
    std::size_t skipped_ = 0;
    std::string line_;  // frame loop only: reused for each line

    std::mutex mutex_;
    std::condition_variable wake_;
    std::string pending_;  // guarded by mutex_
    bool stopping_ = false;
    std::string error_;
    bool error_taken_ = false;
    std::string final_error_;
    std::thread thread_;
};

}  // namespace ostrel::record
