/*
 * Chooses the output for a kind, a folder of PNG files or one video file, and wraps either in a
 * ThreadedSink that owns it. Failures come back as an error before any sink exists.
 */
#include "frame_sink.h"

#include <filesystem>
#include <system_error>

#include "png_sequence.h"
#include "threaded_sink.h"
#include "video_file.h"

namespace ostrel::record {

common::Result<std::unique_ptr<FrameSink>> openFrameSink(OutputKind kind, const std::string& path,
                                                         int width, int height, int fps) {
    if (kind == OutputKind::PngFrames) {
        std::error_code ec;
        std::filesystem::create_directories(path, ec);
        // An existing folder is no error to create_directories, so its return value is ignored and
        // the path itself is checked.
        if (ec || !std::filesystem::is_directory(path, ec)) {
            return {.error = "Unable to create the folder " + path};
        }
        return common::success<std::unique_ptr<FrameSink>>(
            std::make_unique<ThreadedSink>(std::make_unique<PngSequence>(path)));
    }
    common::Result<std::unique_ptr<VideoFile>> video =
        VideoFile::open(kind, path, width, height, fps);
    if (!video.ok()) return {.error = video.error};
    return common::success<std::unique_ptr<FrameSink>>(
        std::make_unique<ThreadedSink>(std::move(video.value)));
}

}  // namespace ostrel::record
