#pragma once

#include <optional>
#include <span>
#include <string>
#include <string_view>

// What a rendered recording can become, each kind described once: how its
// output path ends, what the help says it holds, and how it is encoded. The
// sinks, the encoder, the help and the messages that list the kinds all
// read this table.
namespace ostrel::record {

enum class OutputKind { PngFrames, WebM, Mov, Mp4 };

struct OutputKindInfo {
    OutputKind kind;
    std::string_view ending;        // of the output path, in any case; "/" for a folder
    std::string_view contents;      // as the help names it ("VP9 with alpha"); empty for PNG
    bool keeps_alpha;               // the pictures keep their alpha channel
    bool needs_even_size;           // 4:2:0 chroma: the pictures need even sides
    std::string_view encoder;       // FFmpeg's encoder; empty for PNG frames
    std::string_view odd_encoder;   // the encoder for an odd width, when it differs
    std::string_view container;     // FFmpeg's container format
    std::string_view pixel_format;  // FFmpeg's name of the encoded pixel format
};

// Every kind, the video files first in the order the help lists them.
std::span<const OutputKindInfo> outputKinds();

const OutputKindInfo& outputKindInfo(OutputKind kind);

// A path ending in '/' is a folder of PNG frames; otherwise the extension,
// in any case, names the container. Nothing for any other path.
std::optional<OutputKind> outputKindOf(const std::string& path);

// True for the kinds whose video keeps an alpha channel.
bool keepsAlpha(OutputKind kind);
// True for the kinds whose pictures need even sides (4:2:0 chroma).
bool needsEvenSize(OutputKind kind);

// The endings an output path may have: ".webm, .mov, .mp4 or /".
std::string outputEndings();

// The video files with what they hold: "a .webm (VP9 with alpha), .mov
// (ProRes 4444 with alpha) or .mp4 (H.264) file".
std::string outputFilesHelp();

}  // namespace ostrel::record
