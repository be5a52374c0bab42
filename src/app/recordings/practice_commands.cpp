/*
 * Reads a span of one recording into an input history, lays a frame grid over it, and either
 * prints the figures or draws a timeline picture. Both commands start the same way: options in
 * seconds become microseconds, readSpan loads the history, and the grid is built from that
 * history. readSpan and drawPicture print their own errors and hand back an empty value, so the
 * command has only to return 1. The picture is finished in memory before the output path is
 * touched.
 */
#include "practice_commands.h"

#include <cmath>
#include <cstdio>
#include <filesystem>

#include "app/snapshot.h"
#include "app/text_rendering_guard.h"
#include "config/atomic_file.h"
#include "display/composition.h"
#include "practice/png_canvas.h"
#include "practice/stats_format.h"
#include "practice/svg_canvas.h"
#include "practice/timeline.h"
#include "record/recording_reader.h"
#include "recording_report.h"

namespace ostrel::app {

namespace {

using practice::Micros;

enum class PictureKind { svg, png };

// A missing option stays missing, which leaves that end of the span open. The product is rounded,
// not cut, so one that lands a hair under a whole microsecond does not lose it: 1.5 s gives
// 1500000.
std::optional<Micros> microsOf(const std::optional<double>& seconds) {
    if (!seconds) return std::nullopt;
    return static_cast<Micros>(std::llround(*seconds * 1e6));
}

practice::Span spanOf(const CommandLine& command_line) {
    return {microsOf(command_line.from_s), microsOf(command_line.to_s)};
}

// The history of the span, or nothing after the error was printed.
std::optional<practice::InputHistory> readSpan(const std::string& path, const practice::Span& span,
                                               const common::Output& output) {
    const std::optional<record::RecordingFile> recording = openRecordingOrSay(path, output);
    if (!recording) return std::nullopt;
    practice::HistoryResult result = practice::readHistory(*recording->reader, span);
    if (!sayReadingProblems(path, result.error, result.warning, output)) return std::nullopt;
    // A history without packets is refused here, so both commands can count on at least one. The
    // message depends on whether either end of the span was given, as then the recording itself
    // may still hold packets.
    if (result.history.times.empty()) {
        output.print("Error - " + path + ": " +
                     (span.from_us || span.to_us ? "no packets in the span asked for"
                                                 : "the recording holds no packets"));
        return std::nullopt;
    }
    // The history is a member of a local, which a plain return would copy; the move avoids that.
    return std::move(result.history);
}

// Dereferences history.console, so it must be set by the time this is called.
std::vector<int> deadzonesOf(const practice::InputHistory& history, const config::Settings& saved) {
    return display::stickDeadzones(*history.console, displaySettingsFrom(saved, true));
}

// Only the last ending counts, in either case: "run.svg.PNG" is a PNG. The cast to unsigned char
// is needed because std::tolower is undefined for negative char values, which bytes outside ASCII
// can be.
std::optional<PictureKind> pictureKindOf(const std::string& path) {
    std::string ending = std::filesystem::path(path).extension().string();
    for (char& c : ending) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    if (ending == ".svg") return PictureKind::svg;
    if (ending == ".png") return PictureKind::png;
    return std::nullopt;
}

common::Result<std::string> pngPicture(const practice::TimelineLayout& layout,
                                       const practice::InputHistory& history,
                                       const practice::FrameGrid& grid,
                                       const std::string& font_file) {
    common::Result<std::unique_ptr<practice::PngCanvas>> canvas =
        practice::PngCanvas::create(layout.width, layout.height, font_file);
    if (!canvas.ok()) return {.error = std::move(canvas.error)};
    practice::drawTimeline(*canvas.value, layout, history, grid);
    return canvas.value->encoded();
}

// The picture's file, or the empty text after the error was printed.
std::string drawPicture(PictureKind kind, const practice::TimelineLayout& layout,
                        const practice::InputHistory& history, const practice::FrameGrid& grid,
                        const std::string& font_file, const common::Output& output) {
    // SVG returns before the guard below, so this way needs neither text rendering nor the font
    // file.
    if (kind == PictureKind::svg) {
        practice::SvgCanvas canvas(layout.width, layout.height);
        practice::drawTimeline(canvas, layout, history, grid);
        return canvas.document();
    }
    // Held until the function returns, so it covers the whole life of the canvas that pngPicture
    // creates, draws on and encodes.
    TextRenderingGuard text_rendering(output);
    common::Result<std::string> png = pngPicture(layout, history, grid, font_file);
    if (!png.ok()) {
        output.print("Error - no picture of " + std::to_string(layout.width) + " x " +
                     std::to_string(layout.height) + " pixels: " + png.error);
        return {};
    }
    return std::move(png.value);
}

// Adds up the presses of every button: two buttons with 3 and 2 presses give 5.
std::size_t pressCount(const practice::InputHistory& history) {
    std::size_t presses = 0;
    for (const practice::ButtonHistory& button : history.buttons) presses += button.presses.size();
    return presses;
}

// Three decimals, rounded: 1234567 becomes "1.235".
std::string secondsText(Micros us) {
    char text[32];
    std::snprintf(text, sizeof text, "%.3f", static_cast<double>(us) / 1e6);
    return text;
}

void noteWidthLimit(const practice::TimelineLayout& layout, const common::Output& output) {
    char text[160];
    std::snprintf(text, sizeof text,
                  "Note - the timeline is %d pixels wide, the limit, so a frame is %.2f pixels "
                  "wide; --from and --to pick a shorter span with frames of %d pixels",
                  layout.width, layout.pixels_per_frame, practice::PIXELS_PER_FRAME);
    output.print(text);
}

}  // namespace

int runStats(const CommandLine& command_line, const config::Settings& saved,
             const common::Output& output) {
    const std::string& path = command_line.stats_path;
    const auto history = readSpan(path, spanOf(command_line), output);
    if (!history) return 1;
    // The grid takes the history as well as the options, so the span has to be read first.
    const practice::FrameGrid grid(command_line.fps, command_line.frame_offset_ms, *history);
    const practice::RecordingFigures figures =
        practice::computeFigures(*history, grid, deadzonesOf(*history, saved));
    if (command_line.json) {
        output.print(practice::statsJson(path, figures, grid));
        return 0;
    }
    for (const std::string& line : practice::statsText(path, figures, grid)) output.print(line);
    return 0;
}

int runTimeline(const CommandLine& command_line, const std::string& font_file,
                const common::Output& output) {
    const std::string& out = command_line.output_path;
    // The ending is checked before the recording is read, so a wrong name fails at once.
    const auto kind = pictureKindOf(out);
    if (!kind) {
        output.print("Error - --output must end in .svg or .png: " + out);
        return 1;
    }
    const std::string& path = command_line.timeline_path;
    const practice::Span span = spanOf(command_line);
    const auto history = readSpan(path, span, output);
    if (!history) return 1;
    const practice::FrameGrid grid(command_line.fps, command_line.frame_offset_ms, *history);
    const practice::TimelineLayout layout =
        practice::layoutTimeline(*history, grid, command_line.width, span.from_us, span.to_us);
    // The note is for a width the layout chose itself. Both tests are needed: a timeline that
    // reaches the limit with frames still at full width has lost nothing and gets no note.
    if (!command_line.width && layout.width == practice::TIMELINE_MAX_WIDTH &&
        layout.pixels_per_frame < practice::PIXELS_PER_FRAME) {
        noteWidthLimit(layout, output);
    }
    const std::string picture = drawPicture(*kind, layout, *history, grid, font_file, output);
    // Nothing has been written to the output path yet, so a failed drawing leaves an earlier
    // picture there as it was.
    if (picture.empty()) return 1;
    const common::Result<> written = config::replaceFileContent(out, picture);
    if (!written.ok()) {
        output.print("Error - " + written.error);
        return 1;
    }
    // The times come from the layout, not from --from and --to, so there are two numbers to print
    // even when those were left out.
    output.print("Timeline of " + path + " (" + secondsText(layout.start_us) + "\u2013" +
                 secondsText(layout.end_us) + " s, " + std::to_string(pressCount(*history)) +
                 " presses) written to " + out + ": " + std::to_string(layout.width) + " x " +
                 std::to_string(layout.height) + " pixels");
    return 0;
}

}  // namespace ostrel::app
