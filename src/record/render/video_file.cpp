#include "video_file.h"

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libavutil/error.h>
#include <libavutil/opt.h>
#include <libavutil/pixdesc.h>
#include <libswscale/swscale.h>
}

#include <cstdio>
#include <mutex>
#include <vector>

namespace ostrel::record {

namespace {

// Encoder, container and pixel format of each kind, as the output kinds'
// table gives them.
struct Format {
    std::string encoder;
    std::string container;
    AVPixelFormat pixels;
};

Format formatOf(OutputKind kind, int width) {
    const OutputKindInfo& info = outputKindInfo(kind);
    const bool odd = width % 2 != 0 && !info.odd_encoder.empty();
    const std::string pixels(info.pixel_format);
    return {std::string(odd ? info.odd_encoder : info.encoder), std::string(info.container),
            av_get_pix_fmt(pixels.c_str())};
}

struct EncoderOption {
    const char* name;
    const char* value;
};

// The options that favour speed where the picture (flat artwork) loses
// nothing by it. prores_aw has no profile option: it writes 4444 for the
// pixel format with alpha.
std::vector<EncoderOption> encoderOptions(OutputKind kind, const std::string& encoder) {
    switch (kind) {
        case OutputKind::WebM:
            // Constant quality; realtime mode with row threads keeps VP9 at
            // several times real time for skin-sized pictures. Two tile
            // columns, one a core: measured twice as fast as the default.
            return {{"crf", "24"},   {"deadline", "realtime"}, {"cpu-used", "8"},
                    {"row-mt", "1"}, {"tile-columns", "1"},    {"lag-in-frames", "0"}};
        case OutputKind::Mov:
            if (encoder == "prores_ks") return {{"profile", "4444"}, {"vendor", "apl0"}};
            return {{"vendor", "apl0"}};
        default:
            return {{"preset", "veryfast"}, {"crf", "18"}};
    }
}

// Limited-range BT.709, on the stream and on every frame: some encoders
// (ProRes) write what the frames say, muxers what the stream says.
void tagColours(AVColorRange& range, AVColorSpace& space, AVColorPrimaries& primaries,
                AVColorTransferCharacteristic& transfer) {
    range = AVCOL_RANGE_MPEG;
    space = AVCOL_SPC_BT709;
    primaries = AVCOL_PRI_BT709;
    transfer = AVCOL_TRC_BT709;
}

// For a code it has no words for, av_strerror still writes one naming the
// number, so its own result changes nothing here.
std::string errorText(int code) {
    char text[AV_ERROR_MAX_STRING_SIZE] = {};
    av_strerror(code, text, sizeof text);
    return text;
}

// FFmpeg's own console lines would interleave with the program's; its
// errors reach the user through the results instead.
void limitLibraryLogging() {
    static std::once_flag limited;
    std::call_once(limited, [] { av_log_set_level(AV_LOG_ERROR); });
}

}  // namespace

common::Result<std::unique_ptr<VideoFile>> VideoFile::open(OutputKind kind, std::string path,
                                                           int width, int height, int fps) {
    limitLibraryLogging();
    std::unique_ptr<VideoFile> video(new VideoFile(std::move(path), width, height, fps));
    common::Result<> started = video->start(kind);
    if (!started.ok()) {
        video->discard();
        return {.error = std::move(started.error)};
    }
    return common::success(std::move(video));
}

VideoFile::VideoFile(std::string path, int width, int height, int fps)
    : path_(std::move(path)),
      part_path_(path_ + ".part"),
      width_(width),
      height_(height),
      fps_(fps) {}

VideoFile::~VideoFile() {
    // A sink dropped without finish() leaves no half-written file behind.
    if (format_) discard();
}

common::Result<> VideoFile::fail(const std::string& what, int code) {
    if (failure_.empty()) {
        failure_ = what + " for " + path_;
        if (code < 0) failure_ += " (" + errorText(code) + ")";
    }
    return {failure_};
}

common::Result<> VideoFile::start(OutputKind kind) {
    const AVPixelFormat pixels = formatOf(kind, width_).pixels;
    common::Result<> step = openEncoder(kind);
    if (step.ok()) step = openContainer(kind);
    if (step.ok()) step = openConverter(pixels);
    if (step.ok()) step = openPicture(pixels);
    return step;
}

common::Result<> VideoFile::openPicture(int pixels) {
    picture_.reset(av_frame_alloc());
    packet_.reset(av_packet_alloc());
    if (!picture_ || !packet_) return fail("Out of memory", 0);
    picture_->format = pixels;
    picture_->width = width_;
    picture_->height = height_;
    tagColours(picture_->color_range, picture_->colorspace, picture_->color_primaries,
               picture_->color_trc);
    const int allocated = av_frame_get_buffer(picture_.get(), 0);
    if (allocated < 0) return fail("Unable to allocate a frame", allocated);
    return {};
}

// The fast bilinear conversion rounds coarsely and smears chroma and alpha
// across artwork edges (coloured fringes, lost alpha). Nothing is scaled
// here, so point sampling with accurate rounding keeps every pixel's own
// values (4:2:0 outputs still halve the chroma), at no measurable cost.
common::Result<> VideoFile::openConverter(int pixels) {
    constexpr int FLAGS = SWS_POINT | SWS_ACCURATE_RND | SWS_FULL_CHR_H_INT;
    converter_.reset(sws_getContext(width_, height_, AV_PIX_FMT_RGBA, width_, height_,
                                    static_cast<AVPixelFormat>(pixels), FLAGS, nullptr, nullptr,
                                    nullptr));
    if (!converter_) return fail("Unable to convert pixels", 0);
    // RGB is full range; the video is BT.709 limited range, as tagged.
    const int* bt709 = sws_getCoefficients(SWS_CS_ITU709);
    const int set =
        sws_setColorspaceDetails(converter_.get(), bt709, 1, bt709, 0, 0, 1 << 16, 1 << 16);
    if (set < 0) return fail("Unable to convert pixels to BT.709", set);
    return {};
}

common::Result<> VideoFile::setEncoderOptions(OutputKind kind, const char* encoder) {
    // Constant quality: no bit rate to aim at.
    if (kind == OutputKind::WebM) codec_->bit_rate = 0;
    for (const EncoderOption& option : encoderOptions(kind, encoder)) {
        const int set = av_opt_set(codec_->priv_data, option.name, option.value, 0);
        if (set < 0) {
            return fail(std::string("Unable to set the ") + encoder + " option " + option.name +
                            "=" + option.value,
                        set);
        }
    }
    return {};
}

common::Result<> VideoFile::openEncoder(OutputKind kind) {
    const Format format = formatOf(kind, width_);
    const AVCodec* encoder = avcodec_find_encoder_by_name(format.encoder.c_str());
    if (!encoder) return fail(std::string("No ") + format.encoder + " encoder in FFmpeg", 0);
    codec_.reset(avcodec_alloc_context3(encoder));
    if (!codec_) return fail("Out of memory", 0);
    codec_->width = width_;
    codec_->height = height_;
    codec_->pix_fmt = format.pixels;
    codec_->time_base = AVRational{1, fps_};
    codec_->framerate = AVRational{fps_, 1};
    tagColours(codec_->color_range, codec_->colorspace, codec_->color_primaries, codec_->color_trc);
    codec_->thread_count = 0;  // as many as the machine has
    common::Result<> options = setEncoderOptions(kind, format.encoder.c_str());
    if (!options.ok()) return options;
    if (kind != OutputKind::Mov) codec_->flags |= AV_CODEC_FLAG_GLOBAL_HEADER;
    const int opened = avcodec_open2(codec_.get(), encoder, nullptr);
    if (opened < 0)
        return fail(std::string("Unable to start the ") + format.encoder + " encoder", opened);
    return {};
}

common::Result<> VideoFile::openContainer(OutputKind kind) {
    const Format format = formatOf(kind, width_);
    AVFormatContext* made = nullptr;
    int result = avformat_alloc_output_context2(&made, nullptr, format.container.c_str(),
                                                part_path_.c_str());
    format_.reset(made);
    if (result < 0 || !format_) return fail("Unable to start the container", result);
    stream_ = avformat_new_stream(format_.get(), nullptr);
    if (!stream_) return fail("Unable to add the video stream", 0);
    stream_->time_base = codec_->time_base;
    stream_->avg_frame_rate = codec_->framerate;
    result = avcodec_parameters_from_context(stream_->codecpar, codec_.get());
    if (result < 0) return fail("Unable to describe the video stream", result);
    // Players look for this tag to know that the VP9 stream carries alpha.
    if (kind == OutputKind::WebM) {
        result = av_dict_set(&stream_->metadata, "alpha_mode", "1", 0);
        if (result < 0) return fail("Unable to describe the video stream", result);
    }
    result = avio_open(&format_->pb, part_path_.c_str(), AVIO_FLAG_WRITE);
    if (result < 0) return fail("Unable to create " + part_path_, result);
    result = avformat_write_header(format_.get(), nullptr);
    if (result < 0) return fail("Unable to write the file header", result);
    return {};
}

common::Result<> VideoFile::send(const AVFrame* frame) {
    int result = avcodec_send_frame(codec_.get(), frame);
    if (result < 0) return fail("Unable to encode a frame", result);
    for (;;) {
        result = avcodec_receive_packet(codec_.get(), packet_.get());
        if (result == AVERROR(EAGAIN) || result == AVERROR_EOF) return {};
        if (result < 0) return fail("Unable to encode a frame", result);
        av_packet_rescale_ts(packet_.get(), codec_->time_base, stream_->time_base);
        packet_->stream_index = stream_->index;
        result = av_interleaved_write_frame(format_.get(), packet_.get());
        if (result < 0) return fail("Unable to write the video", result);
    }
}

// sws_scale answers with the height of the slice it wrote, or a negative
// error code.
common::Result<> VideoFile::write(const SDL_Surface* frame) {
    if (!failure_.empty()) return {failure_};
    if (!format_) return fail("Unable to add a frame to a closed video", 0);
    const int writable = av_frame_make_writable(picture_.get());
    if (writable < 0) return fail("Unable to reuse a frame", writable);
    const auto* pixels = static_cast<const std::uint8_t*>(frame->pixels);
    const int pitch = frame->pitch;
    const int converted = sws_scale(converter_.get(), &pixels, &pitch, 0, height_, picture_->data,
                                    picture_->linesize);
    if (converted != height_) return fail("Unable to convert a frame", converted);
    picture_->pts = next_pts_++;
    return send(picture_.get());
}

common::Result<> VideoFile::finish() {
    if (!failure_.empty()) return {failure_};
    if (!format_) return fail("Unable to finish a closed video", 0);
    common::Result<> flushed = send(nullptr);
    if (!flushed.ok()) return flushed;
    int result = av_write_trailer(format_.get());
    if (result < 0) return fail("Unable to finish the video", result);
    result = avio_closep(&format_->pb);
    if (result < 0) return fail("Unable to finish the video", result);
    close();
    if (std::rename(part_path_.c_str(), path_.c_str()) != 0) {
        std::remove(part_path_.c_str());
        return fail("Unable to move " + part_path_ + " into place", 0);
    }
    return {};
}

void VideoFile::discard() {
    close();
    std::remove(part_path_.c_str());
}

// The encoder, frames and converter go with the file: a finished or
// discarded video takes no more frames.
void VideoFile::close() {
    stream_ = nullptr;
    converter_.reset();
    packet_.reset();
    picture_.reset();
    codec_.reset();
    format_.reset();
}

}  // namespace ostrel::record
