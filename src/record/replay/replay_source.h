#pragma once

#include <functional>
#include <istream>
#include <memory>
#include <optional>
#include <string>

#include "common/result.h"
#include "link/input_source.h"
#include "record/recording_format.h"
#include "record/recording_reader.h"

namespace ostrel::record {

// Plays a recording into the frame loop as the adapter sent it: each packet
// arrives as its bits ("0" as the byte 0x00, "1" as "1") and a line end, at
// its own time after the moment of the first read. The file is read as it
// plays, so memory stays flat however long it is.
class ReplaySource final : public link::InputSource {
public:
    enum class Repeat { Once, Loop };

    // Opens the recording at `path` and reads its header. The error names
    // the file and the line when it cannot be played.
    static common::Result<std::unique_ptr<ReplaySource>> open(const std::string& path,
                                                              Repeat repeat);

    link::SourceRead read(link::Micros now_us) override;
    int descriptor() const override { return -1; }
    std::optional<link::Micros> wakeAt() const override;
    bool connected() const override { return true; }

    // Called when a loop starts the recording again (the counters start
    // from zero with it), and once when a single play has ended.
    std::function<void()> on_restart;
    std::function<void(const std::string& problem)> on_end;  // problem empty when it played whole

    const RecordingHeader& header() const { return reader_->header(); }

private:
    ReplaySource(std::string path, Repeat repeat) : path_(std::move(path)), repeat_(repeat) {}
    common::Result<> rewind();
    void advance();
    void finishPass(link::Micros now_us);

    std::string path_;
    Repeat repeat_;
    std::unique_ptr<std::istream> file_;
    std::unique_ptr<RecordingReader> reader_;
    RecordedPacket next_;
    bool has_next_ = false;
    bool started_ = false;
    bool ended_ = false;
    link::Micros pass_start_us_ = 0;
    link::Micros last_arrival_us_ = 0;
};

}  // namespace ostrel::record
