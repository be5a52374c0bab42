#pragma once

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libavutil/pixdesc.h>
#include <libswscale/swscale.h>
}

#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

// Decodes a whole video file back with FFmpeg's libraries, as an editor
// would read it. VP9 goes through libvpx, whose decoder reads the alpha
// channel that WebM stores beside the picture.
namespace ostrel::testing {

struct DecodedVideo {
    std::string error;
    std::string codec;
    int frames = 0;
    int width = 0;
    int height = 0;
    bool has_alpha = false;  // the decoded pixel format carries alpha
    // The stream's colour tags as a player reads them (AVCOL_* values).
    int colour_space = 0;
    int primaries = 0;
    int transfer = 0;
    int range = 0;
    std::vector<std::uint8_t> last;  // the last frame as RGBA, width x 4 bytes a row

    // R, G, B, A of the last frame at (x, y).
    const std::uint8_t* at(int x, int y) const { return last.data() + (y * width + x) * 4; }
};

inline void keepAsRgba(const AVFrame* frame, DecodedVideo& video) {
    const auto format = static_cast<AVPixelFormat>(frame->format);
    SwsContext* convert =
        sws_getContext(frame->width, frame->height, format, frame->width, frame->height,
                       AV_PIX_FMT_RGBA, SWS_POINT, nullptr, nullptr, nullptr);
    const int* bt709 = sws_getCoefficients(SWS_CS_ITU709);
    sws_setColorspaceDetails(convert, bt709, 0, bt709, 1, 0, 1 << 16, 1 << 16);
    // swscale's vector code writes whole blocks past a row's end, so it gets
    // rows padded as FFmpeg pads its own frames, and a spare row below.
    const std::size_t row = static_cast<std::size_t>(frame->width) * 4;
    const std::size_t padded_row = (row + 63) / 64 * 64;
    std::vector<std::uint8_t> converted(padded_row * (frame->height + 1), 0);
    std::uint8_t* planes[1] = {converted.data()};
    const int pitch[1] = {static_cast<int>(padded_row)};
    sws_scale(convert, frame->data, frame->linesize, 0, frame->height, planes, pitch);
    sws_freeContext(convert);
    video.last.resize(row * frame->height);
    for (int y = 0; y < frame->height; ++y) {
        std::copy_n(converted.begin() + static_cast<std::ptrdiff_t>(padded_row * y), row,
                    video.last.begin() + static_cast<std::ptrdiff_t>(row * y));
    }
}

inline void drain(AVCodecContext* decoder, AVFrame* frame, DecodedVideo& video) {
    while (avcodec_receive_frame(decoder, frame) == 0) {
        ++video.frames;
        video.width = frame->width;
        video.height = frame->height;
        const AVPixFmtDescriptor* pixels =
            av_pix_fmt_desc_get(static_cast<AVPixelFormat>(frame->format));
        video.has_alpha = pixels && (pixels->flags & AV_PIX_FMT_FLAG_ALPHA);
        keepAsRgba(frame, video);
    }
}

inline DecodedVideo decodeVideo(const std::string& path) {
    DecodedVideo video;
    AVFormatContext* input = nullptr;
    if (avformat_open_input(&input, path.c_str(), nullptr, nullptr) < 0) {
        video.error = "cannot open " + path;
        return video;
    }
    avformat_find_stream_info(input, nullptr);
    const int index = av_find_best_stream(input, AVMEDIA_TYPE_VIDEO, -1, -1, nullptr, 0);
    if (index < 0) {
        video.error = "no video stream";
        avformat_close_input(&input);
        return video;
    }
    const AVCodecParameters* parameters = input->streams[index]->codecpar;
    video.colour_space = parameters->color_space;
    video.primaries = parameters->color_primaries;
    video.transfer = parameters->color_trc;
    video.range = parameters->color_range;
    const AVCodec* codec = parameters->codec_id == AV_CODEC_ID_VP9
                               ? avcodec_find_decoder_by_name("libvpx-vp9")
                               : avcodec_find_decoder(parameters->codec_id);
    video.codec = avcodec_get_name(parameters->codec_id);
    AVCodecContext* decoder = avcodec_alloc_context3(codec);
    avcodec_parameters_to_context(decoder, parameters);
    avcodec_open2(decoder, codec, nullptr);
    AVPacket* packet = av_packet_alloc();
    AVFrame* frame = av_frame_alloc();
    while (av_read_frame(input, packet) >= 0) {
        if (packet->stream_index == index && avcodec_send_packet(decoder, packet) == 0) {
            drain(decoder, frame, video);
        }
        av_packet_unref(packet);
    }
    avcodec_send_packet(decoder, nullptr);
    drain(decoder, frame, video);
    av_frame_free(&frame);
    av_packet_free(&packet);
    avcodec_free_context(&decoder);
    avformat_close_input(&input);
    return video;
}

}  // namespace ostrel::testing
