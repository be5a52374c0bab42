#pragma once

#include <memory>
#include <string>

#include "common/result.h"
#include "ffmpeg_handles.h"
#include "frame_sink.h"

struct AVStream;

namespace ostrel::record {

// A video file made with FFmpeg's libraries: VP9 with alpha in WebM, ProRes
// 4444 with alpha in MOV, or H.264 in MP4. Frames are converted from RGBA
// by libswscale (BT.709, limited range) and encoded at a constant rate.
//
// The file is written as "<path>.part" and renamed to `path` by finish(),
// which first writes the container's closing parts; a file under the
// output path is always one that players can open.
class VideoFile final : public FrameSink {
public:
    // Starts the encoder and the file. On failure the error names `path`
    // and FFmpeg's reason, and nothing is left under either name.
    static common::Result<std::unique_ptr<VideoFile>> open(OutputKind kind, std::string path,
                                                           int width, int height, int fps);
    ~VideoFile() override;
    VideoFile(const VideoFile&) = delete;
    VideoFile& operator=(const VideoFile&) = delete;

    common::Result<> write(const SDL_Surface* frame) override;
    common::Result<> finish() override;
    void discard() override;

private:
    VideoFile(std::string path, int width, int height, int fps);
    common::Result<> start(OutputKind kind);
    common::Result<> openConverter(int pixels);  // an AVPixelFormat
    common::Result<> openEncoder(OutputKind kind);
    common::Result<> setEncoderOptions(OutputKind kind, const char* encoder);
    common::Result<> openContainer(OutputKind kind);
    common::Result<> openPicture(int pixels);  // an AVPixelFormat
    common::Result<> send(const AVFrame* frame);
    // `what` for `path_`, with FFmpeg's reason for a negative `code`. The
    // first failure is kept: every later call answers with it.
    common::Result<> fail(const std::string& what, int code);
    void close();

    std::string path_;
    std::string part_path_;
    int width_;
    int height_;
    int fps_;
    long long next_pts_ = 0;
    std::string failure_;  // the first failure's message

    FormatContextPtr format_;
    CodecContextPtr codec_;
    AVStream* stream_ = nullptr;  // the format context's own
    FramePtr picture_;
    PacketPtr packet_;
    ScalerPtr converter_;
};

}  // namespace ostrel::record
