#pragma once

#include <chrono>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "common/console.h"
#include "recording_writer.h"

namespace ostrel::record {

// The recording of a live session, started by --record or by the display
// window's right-click menu. Every line it has to say goes to the console:
// where it records, and how many packets a stopped recording holds.
class RecordingSession final {
public:
    // `folder` receives the recordings that the menu starts.
    // Says where each recording goes and how it ended on `output`.
    RecordingSession(std::string folder, common::Output output)
        : folder_(std::move(folder)), output_(std::move(output)) {}

    // Starts recording to `path`. False, after an error line, when the file
    // cannot be created.
    bool startTo(const std::string& path);

    // The menu's entry: starts a recording to a new dated file in the
    // folder (created when missing), or stops the running one.
    void toggle();
    void stop();

    bool recording() const { return writer_ != nullptr; }
    // "Start recording", or "Stop recording (0:42)" with how long the
    // running recording has lasted at `now`.
    std::string menuText(std::chrono::steady_clock::time_point now) const;
    const std::string& folder() const { return folder_; }

    // One controller packet from the frame loop, with its arrival on the
    // steady clock in microseconds since that clock's epoch. A write error
    // stops the recording with an error line.
    void observe(std::string_view bits, std::int64_t arrival_us);

    // "<folder>/recording-YYYY-MM-DD-hhmmss.txt" for local time `now`, with
    // "-2", "-3"... when a file of that name exists.
    std::string datedPath(std::chrono::system_clock::time_point now) const;

private:
    std::string folder_;
    common::Output output_;
    std::unique_ptr<RecordingWriter> writer_;
    std::chrono::steady_clock::time_point started_;
};

// A length in whole seconds as "m:ss", or "h:mm:ss" from an hour on.
std::string clockText(std::chrono::seconds length);

}  // namespace ostrel::record
