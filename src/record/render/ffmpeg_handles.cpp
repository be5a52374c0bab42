#include "ffmpeg_handles.h"

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libswscale/swscale.h>
}

namespace ostrel::record {

// A file left open here is one being dropped (a failed or discarded video):
// an error closing it changes nothing.
void FormatContextDeleter::operator()(AVFormatContext* format) const {
    if (format->pb) avio_closep(&format->pb);
    avformat_free_context(format);
}

void CodecContextDeleter::operator()(AVCodecContext* codec) const {
    avcodec_free_context(&codec);
}

void FrameDeleter::operator()(AVFrame* frame) const {
    av_frame_free(&frame);
}

void PacketDeleter::operator()(AVPacket* packet) const {
    av_packet_free(&packet);
}

void ScalerDeleter::operator()(SwsContext* scaler) const {
    sws_freeContext(scaler);
}

}  // namespace ostrel::record
