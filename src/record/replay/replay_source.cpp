#include "replay_source.h"

namespace ostrel::record {

namespace {

// Between the last packet of a pass and the first of the next, so that
// both are shown.
constexpr link::Micros LOOP_GAP_US = 1000000 / 60;

std::string adapterBytes(const std::string& bits) {
    std::string bytes;
    bytes.reserve(bits.size() + 1);
    for (const char bit : bits) bytes += bit == SET_BIT ? '1' : '\0';
    bytes += '\n';
    return bytes;
}

}  // namespace

common::Result<std::unique_ptr<ReplaySource>> ReplaySource::open(const std::string& path,
                                                                 Repeat repeat) {
    std::unique_ptr<ReplaySource> source(new ReplaySource(path, repeat));
    common::Result<> rewound = source->rewind();
    if (!rewound.ok()) return {.error = std::move(rewound.error)};
    return common::success(std::move(source));
}

common::Result<> ReplaySource::rewind() {
    common::Result<RecordingFile> recording = openRecording(path_);
    if (!recording.ok()) return {recording.error};
    RecordingFile& opened = recording.value;
    common::Result<> header = opened.reader->readHeader();
    if (!header.ok()) return {path_ + ": " + header.error};
    file_ = std::move(opened.file);
    reader_ = std::move(opened.reader);
    advance();
    return {};
}

void ReplaySource::advance() {
    has_next_ = reader_->next(next_) == RecordingReader::Next::Packet;
}

std::optional<link::Micros> ReplaySource::wakeAt() const {
    if (!started_ || !has_next_) return std::nullopt;
    return pass_start_us_ + next_.time_us;
}

// At the end of a pass: a loop starts the next one after the last packet,
// a single play says how it ended.
void ReplaySource::finishPass(link::Micros now_us) {
    const std::string problem = reader_->error();
    if (repeat_ == Repeat::Loop && problem.empty()) {
        if (rewind().ok() && has_next_) {
            pass_start_us_ = std::max(now_us, last_arrival_us_ + LOOP_GAP_US);
            if (on_restart) on_restart();
            return;
        }
    }
    ended_ = true;
    if (on_end) on_end(problem.empty() ? problem : path_ + ": " + problem);
}

link::SourceRead ReplaySource::read(link::Micros now_us) {
    link::SourceRead result;
    if (!started_) {
        started_ = true;
        pass_start_us_ = now_us;
        // The framing cuts a packet between two line ends.
        result.chunks.push_back(link::Chunk{"\n", now_us, false});
    }
    while (!ended_) {
        if (!has_next_) {
            finishPass(now_us);
            if (ended_ || pass_start_us_ > now_us) break;
            continue;
        }
        const link::Micros arrival = pass_start_us_ + next_.time_us;
        if (arrival > now_us) break;
        result.chunks.push_back(link::Chunk{adapterBytes(next_.bits), arrival, false});
        last_arrival_us_ = arrival;
        advance();
    }
    return result;
}

}  // namespace ostrel::record
