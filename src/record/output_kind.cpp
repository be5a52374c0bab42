/*
 * Keeps what differs between the output formats in one table and answers from it which kind a path
 * means, whether it keeps alpha or needs even sides, and how the choices read in messages. Lookups
 * by kind go through outputKindInfo, while path matching and the lists walk the rows in order. The
 * folder of frames is the special case, recognised by a trailing slash.
 */
#include "output_kind.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <filesystem>

namespace ostrel::record {

namespace {

// prores_aw writes the same ProRes 4444 with alpha at over three times the
// speed of prores_ks, but only for an even width; an odd one keeps prores_ks.
constexpr std::array<OutputKindInfo, 4> OUTPUT_KINDS = {{
    // clang-format off
    // kind                 ending   contents                  alpha  even   encoder       odd width    container pixel format
    {OutputKind::WebM,      ".webm", "VP9 with alpha",         true,  true,  "libvpx-vp9", "",          "webm",   "yuva420p"},
    {OutputKind::Mov,       ".mov",  "ProRes 4444 with alpha", true,  false, "prores_aw",  "prores_ks", "mov",    "yuva444p10le"},
    {OutputKind::Mp4,       ".mp4",  "H.264",                  false, true,  "libx264",    "",          "mp4",    "yuv420p"},
    {OutputKind::PngFrames, "/",     "",                       true,  false, "",           "",          "",       ""},
    // clang-format on
}};

std::string lowerCase(std::string text) {
    // The lambda takes an unsigned char because tolower is undefined for most negative values,
    // which bytes above 127 become where char is signed.
    std::transform(text.begin(), text.end(), text.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return text;
}

bool isFolder(const OutputKindInfo& info) {
    return info.kind == OutputKind::PngFrames;
}

// "a, b or c" of the kinds' texts, in the table's order.
template <typename Text>
std::string listOf(Text text, bool with_folder) {
    std::string list;
    std::size_t count = 0;
    // Counted beforehand because the last separator differs from the others; each bool adds 0 or
    // 1.
    for (const OutputKindInfo& info : OUTPUT_KINDS) count += with_folder || !isFolder(info);
    std::size_t listed = 0;
    for (const OutputKindInfo& info : OUTPUT_KINDS) {
        if (!with_folder && isFolder(info)) continue;
        // With three kinds listed, the second follows a comma and the third an or: .webm, .mov or
        // .mp4.
        if (listed > 0) list += listed + 1 == count ? " or " : ", ";
        list += text(info);
        ++listed;
    }
    return list;
}

}  // namespace

std::span<const OutputKindInfo> outputKinds() {
    // The span stays valid, since the table lives as long as the program.
    return OUTPUT_KINDS;
}

const OutputKindInfo& outputKindInfo(OutputKind kind) {
    // The result is dereferenced unchecked, so each OutputKind needs a row in the table.
    return *std::find_if(OUTPUT_KINDS.begin(), OUTPUT_KINDS.end(),
                         [kind](const OutputKindInfo& info) { return info.kind == kind; });
}

std::optional<OutputKind> outputKindOf(const std::string& path) {
    if (path.ends_with('/')) return OutputKind::PngFrames;
    const std::string name = lowerCase(std::filesystem::path(path).filename().string());
    for (const OutputKindInfo& info : OUTPUT_KINDS) {
        if (isFolder(info)) continue;
        // A name that is nothing but the ending doesn't count: .mov is refused, while a.MOV,
        // lowered above, is accepted.
        if (name.size() > info.ending.size() && name.ends_with(info.ending)) return info.kind;
    }
    return std::nullopt;
}

bool keepsAlpha(OutputKind kind) {
    return outputKindInfo(kind).keeps_alpha;
}

bool needsEvenSize(OutputKind kind) {
    return outputKindInfo(kind).needs_even_size;
}

std::string outputEndings() {
    return listOf([](const OutputKindInfo& info) { return std::string(info.ending); }, true);
}

std::string outputFilesHelp() {
    // The folder is left out here, as its row has no contents to put in the brackets.
    return "a " +
           listOf(
               [](const OutputKindInfo& info) {
                   return std::string(info.ending) + " (" + std::string(info.contents) + ")";
               },
               false) +
           " file";
}

}  // namespace ostrel::record
