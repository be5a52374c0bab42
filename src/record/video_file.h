#pragma once

#include <string>

#include "frame_sink.h"

struct AVCodecContext;
struct AVFormatContext;
struct AVFrame;
struct AVPacket;
struct AVStream;
struct SwsContext;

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
    VideoFile(OutputKind kind, std::string path, int width, int height, int fps);
    ~VideoFile() override;
    VideoFile(const VideoFile&) = delete;
    VideoFile& operator=(const VideoFile&) = delete;

    // False, with error() set, when the encoder or the file could not be opened.
    bool opened() const { return opened_; }

    bool write(const SDL_Surface* frame) override;
    bool finish() override;
    void discard() override;
    const std::string& error() const override { return error_; }

private:
    bool open(OutputKind kind);
    bool openConverter(int pixels);  // an AVPixelFormat
    bool openEncoder(OutputKind kind);
    bool openContainer(OutputKind kind);
    bool send(AVFrame* frame);
    bool fail(const std::string& what, int code);
    void close();

    std::string path_;
    std::string part_path_;
    int width_;
    int height_;
    int fps_;
    bool opened_ = false;
    long long next_pts_ = 0;
    std::string error_;

    AVFormatContext* format_ = nullptr;
    AVCodecContext* codec_ = nullptr;
    AVStream* stream_ = nullptr;
    AVFrame* picture_ = nullptr;
    AVPacket* packet_ = nullptr;
    SwsContext* converter_ = nullptr;
};

}  // namespace ostrel::record
