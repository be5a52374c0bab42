/*
 * Starts, feeds and stops one recording at a time and prints the outcome. writer_ is set exactly
 * while a recording runs, and toggle, stop, observe and menuText branch on it; started_ has
 * meaning only during that time. The menu's toggle names a new file with datedPath and goes
 * through startTo, which first stops a running recording. observe passes packets to the writer and
 * ends the recording at the first error it reports.
 */
#include "recording_session.h"

#include <algorithm>
#include <ctime>
#include <filesystem>

#include "common/console.h"
#include "common/local_time.h"
#include "common/utf8_path.h"

namespace ostrel::record {

namespace fs = std::filesystem;

bool RecordingSession::startTo(const std::string& path) {
    stop();
    common::Result<std::unique_ptr<RecordingWriter>> started = RecordingWriter::start(path);
    if (!started.ok()) {
        output_.print("Error - " + started.error);
        return false;
    }
    writer_ = std::move(started.value);
    output_.print("Recording to " + path);
    started_ = std::chrono::steady_clock::now();
    return true;
}

void RecordingSession::toggle() {
    if (writer_) {
        stop();
        return;
    }
    std::error_code ec;
    fs::create_directories(folder_, ec);
    if (ec) {
        output_.print("Error - Unable to create the folder " + folder_ + " (" + ec.message() + ")");
        return;
    }
    startTo(datedPath(std::chrono::system_clock::now()));
}

void RecordingSession::stop() {
    if (!writer_) return;
    const common::Result<> stopped = writer_->stop();
    // Path and count are taken before reset() destroys the writer they come from.
    const std::string path = writer_->path();
    const std::size_t packets = writer_->packets();
    writer_.reset();
    if (!stopped.ok()) {
        output_.print("Error - " + stopped.error);
        return;
    }
    output_.print("Recording stopped: " + std::to_string(packets) + " packets in " + path);
}

std::string RecordingSession::menuText(std::chrono::steady_clock::time_point now) const {
    if (!writer_) return "Start recording";
    const auto length = std::chrono::duration_cast<std::chrono::seconds>(now - started_);
    // `now` may have been sampled before started_ was set, and a negative length would come out
    // garbled: -5 seconds as "0:0-5".
    return "Stop recording (" + clockText(std::max(length, std::chrono::seconds{0})) + ")";
}

std::string clockText(std::chrono::seconds length) {
    const long long total = length.count();
    const auto twoDigits = [](long long value) {
        return (value < 10 ? "0" : "") + std::to_string(value);
    };
    // 3725 seconds give "1:02:05": 3725 / 60 % 60 is 2 minutes and 3725 % 60 is 5 seconds. Below
    // an hour the minutes have no leading zero, so 65 seconds are "1:05".
    const std::string minutes_seconds = twoDigits(total / 60 % 60) + ":" + twoDigits(total % 60);
    if (total >= 3600) return std::to_string(total / 3600) + ":" + minutes_seconds;
    return std::to_string(total / 60) + ":" + twoDigits(total % 60);
}

void RecordingSession::observe(std::string_view bits, std::int64_t arrival_us) {
    if (!writer_) return;
    const std::chrono::steady_clock::time_point arrived{std::chrono::microseconds(arrival_us)};
    writer_->addPacket(arrived, bits);
    if (const auto error = writer_->takeError()) stop();
}

std::string RecordingSession::datedPath(std::chrono::system_clock::time_point now) const {
    const std::time_t seconds = std::chrono::system_clock::to_time_t(now);
    const std::tm local = common::localTime(seconds);
    char stamp[32];
    std::strftime(stamp, sizeof stamp, "%Y-%m-%d-%H%M%S", &local);
    const std::string base =
        common::utf8Text(common::utf8Path(folder_) / ("recording-" + std::string(stamp)));
    std::string path = base + ".txt";
    std::error_code ec;
    // When the check itself fails, exists sets ec and answers false, so the loop ends with the
    // current name instead of throwing.
    for (int n = 2; fs::exists(common::utf8Path(path), ec); ++n) {
        path = base + "-" + std::to_string(n) + ".txt";
    }
    return path;
}

}  // namespace ostrel::record
