#pragma once

#include <memory>

struct AVCodecContext;
struct AVFormatContext;
struct AVFrame;
struct AVPacket;
struct SwsContext;

// Owners for FFmpeg's objects, each freed by its library's own function:
// nobody frees a context, frame or packet by hand.
namespace ostrel::record {

// An output format context, with the file it opened (closed first).
struct FormatContextDeleter {
    void operator()(AVFormatContext* format) const;
};
struct CodecContextDeleter {
    void operator()(AVCodecContext* codec) const;
};
struct FrameDeleter {
    void operator()(AVFrame* frame) const;
};
struct PacketDeleter {
    void operator()(AVPacket* packet) const;
};
struct ScalerDeleter {
    void operator()(SwsContext* scaler) const;
};

using FormatContextPtr = std::unique_ptr<AVFormatContext, FormatContextDeleter>;
using CodecContextPtr = std::unique_ptr<AVCodecContext, CodecContextDeleter>;
using FramePtr = std::unique_ptr<AVFrame, FrameDeleter>;
using PacketPtr = std::unique_ptr<AVPacket, PacketDeleter>;
using ScalerPtr = std::unique_ptr<SwsContext, ScalerDeleter>;

}  // namespace ostrel::record
