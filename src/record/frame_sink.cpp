/*
 * Chooses the output format from a path's ending and opens a matching sink for the frames. Both
 * the folder of PNG files and the video file are wrapped in a ThreadedSink, so the caller gets the
 * same interface for either, or an error text when opening fails.
 */
#include "frame_sink.h"

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <system_error>

#include "png_sequence.h"
#include "threaded_sink.h"
#include "video_file.h"

namespace ostrel::record {

namespace {

std::string lowerCase(std::string text) {
    std::transform(text.begin(), text.end(), text.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return text;
}

}  // namespace

std::optional<OutputKind> outputKindOf(const std::string& path) {
    if (path.ends_with('/')) return OutputKind::PngFrames;
    const std::string name = lowerCase(std::filesystem::path(path).filename().string());
    // The length test refuses a bare ending: .webm alone names no kind, while a.webm does.
    if (name.size() > 5 && name.ends_with(".webm")) return OutputKind::WebM;
    if (name.size() > 4 && name.ends_with(".mov")) return OutputKind::Mov;
    if (name.size() > 4 && name.ends_with(".mp4")) return OutputKind::Mp4;
    return std::nullopt;
}

bool keepsAlpha(OutputKind kind) {
    return kind != OutputKind::Mp4;
}

bool needsEvenSize(OutputKind kind) {
    return kind == OutputKind::WebM || kind == OutputKind::Mp4;
}

common::Result<std::unique_ptr<FrameSink>> openFrameSink(OutputKind kind, const std::string& path,
                                                         int width, int height, int fps) {
    if (kind == OutputKind::PngFrames) {
        // With an error_code a failure is reported instead of thrown; the second check confirms
        // that the path really is a folder.
        std::error_code ec;
        std::filesystem::create_directories(path, ec);
        if (ec || !std::filesystem::is_directory(path, ec)) {
            return {.error = "Unable to create the folder " + path};
        }
        return common::success<std::unique_ptr<FrameSink>>(
            std::make_unique<ThreadedSink>(std::make_unique<PngSequence>(path)));
    }
    common::Result<std::unique_ptr<VideoFile>> video =
        VideoFile::open(kind, path, width, height, fps);
    if (!video.ok()) return {.error = video.error};
    // Ownership of the opened file moves into the wrapper, and with it to the caller.
    return common::success<std::unique_ptr<FrameSink>>(
        std::make_unique<ThreadedSink>(std::move(video.value)));
}

}  // namespace ostrel::record
