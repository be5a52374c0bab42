/*
 * Renders a recording to the output named on the command line and turns the outcome into an exit
 * status. runRender passes a row of gates before any frame is drawn: the output's ending, the
 * recording itself, then the choice of skin, and a refusal at one of them ends with status 1.
 * While rendering runs it calls back through two hooks, one asked whether to stop and one feeding
 * the progress bar, and both refer to objects local to runRender. The bar is ended before report
 * prints the result line.
 */
#include "render_command.h"

#include <atomic>
#include <chrono>
#include <cstdio>
#include <fstream>
#include <optional>

#include "app/snapshot.h"
#include "app/text_rendering_guard.h"
#include "common/console.h"
#include "config/setting_table.h"
#include "interrupt_request.h"
#include "record/recording_format.h"
#include "record/recording_reader.h"
#include "record/render/frame_sink.h"
#include "record/render/progress_bar.h"
#include "record/render/render_job.h"
#include "recording_report.h"
#include "recording_skin.h"

namespace ostrel::app {

namespace {

using Clock = std::chrono::steady_clock;

// Redraws the bar in place at most ten times a second; only on a terminal.
class ProgressPrinter final {
public:
    explicit ProgressPrinter(int fps) : fps_(fps), shown_(common::progressLineShown()) {}
    void update(const record::RenderProgress& progress) {
        if (!shown_) return;
        const auto now = Clock::now();
        // The last update skips the limit, or the bar could stop short of its full length: an
        // update 40 ms after the previous one is dropped, but not when done equals total.
        if (progress.done != progress.total && now - last_ < std::chrono::milliseconds(100)) return;
        last_ = now;
        const std::chrono::duration<double> elapsed = now - started_;
        const std::string line =
            record::progressLine(progress.done, progress.total, elapsed.count(), fps_);
        common::redrawProgressLine(line);
        drawn_ = true;
    }
    void end() {
        // Only a bar that was drawn is ended, and clearing the flag makes a second call do
        // nothing.
        if (drawn_) common::endProgressLine();
        drawn_ = false;
    }

private:
    int fps_;
    bool shown_;
    bool drawn_ = false;
    // Elapsed time counts from construction, so the printer must be made just before rendering
    // starts for the bar's times to be right.
    Clock::time_point started_ = Clock::now();
    Clock::time_point last_{};
};

// Playing time of that many frames: 150 frames at 60 fps give "2.50 s". The cast keeps the
// fraction, which an integer division would drop.
std::string seconds(std::int64_t frames, int fps) {
    char text[32];
    std::snprintf(text, sizeof text, "%.2f s", static_cast<double>(frames) / fps);
    return text;
}

// A recording that cannot be opened comes back as a summary holding just the error, so the caller
// looks in one place whichever step failed.
record::RecordingSummary summarise(const std::string& path) {
    common::Result<record::RecordingFile> recording = record::openRecording(path);
    if (!recording.ok()) {
        record::RecordingSummary summary;
        summary.error = recording.error;
        return summary;
    }
    return record::summariseRecording(*recording.value.file);
}

int report(const record::RenderResult& result, const CommandLine& command_line,
           const common::Output& output) {
    // Serves both outcomes that leave an output behind; a failed render prints its own line below
    // instead.
    const std::string made = command_line.output_path + " holds " + std::to_string(result.frames) +
                             " frames (" + seconds(result.frames, command_line.fps) + ")";
    switch (result.outcome) {
        case record::RenderResult::Outcome::Done:
            output.print("Rendered " + command_line.render_path + ": " + made);
            return 0;
        case record::RenderResult::Outcome::Interrupted:
            output.print("Interrupted: " + made + ", a complete file up to there");
            // By shell convention 128 plus the signal's number, which is 2 for SIGINT.
            return 130;
        case record::RenderResult::Outcome::Failed:
            break;
    }
    output.print("Error - " + result.error + "; nothing was left at " + command_line.output_path);
    return 1;
}

// The recording to render, checked whole, with what is wrong with it said;
// nothing when it cannot be rendered.
std::optional<record::RecordingSummary> checkedRecording(const CommandLine& command_line,
                                                         const common::Output& output) {
    // The ending can be judged without reading a file, so a wrong one is reported before the
    // recording is opened.
    if (!record::outputKindOf(command_line.output_path)) {
        output.print("Error - --output must end in " + record::outputEndings() +
                     " (a folder for PNG "
                     "frames): " +
                     command_line.output_path);
        return std::nullopt;
    }
    record::RecordingSummary summary = summarise(command_line.render_path);
    // The error and the warning are both handed over, but just a false answer stops the render.
    if (!sayReadingProblems(command_line.render_path, summary.error, summary.warning, output)) {
        return std::nullopt;
    }
    return summary;
}

record::RenderRequest requestOf(const CommandLine& command_line) {
    record::RenderRequest request;
    request.recording = command_line.render_path;
    request.output = command_line.output_path;
    request.fps = command_line.fps;
    request.look.scale = command_line.scale;
    request.look.transparent = command_line.transparent;
    return request;
}

}  // namespace

int runRender(const CommandLine& command_line, const config::Settings& saved,
              const std::vector<std::string>& skin_roots, const common::Output& output) {
    const std::optional<record::RecordingSummary> summary = checkedRecording(command_line, output);
    if (!summary) return 1;
    // Locals are destroyed in reverse order, so the skin held by the choice below is gone before
    // this guard calls TTF_Quit.
    TextRenderingGuard text_rendering(output);
    RecordingSkin chosen = chooseRecordingSkin(command_line.skin_dir, command_line.background_name,
                                               summary->header.console, saved, skin_roots, output);
    // The skin and the background are dereferenced further down, so a choice that failed has to
    // end here.
    if (!reportChoice(chosen, output)) return 1;

    const display::DisplaySettings settings = config::displaySettingsFrom(saved);
    const record::RenderRequest request = requestOf(command_line);

    // The hooks capture this and the printer by reference, so both must live until renderRecording
    // has returned.
    InterruptRequest interrupt;
    ProgressPrinter progress(command_line.fps);
    record::RenderHooks hooks;
    hooks.stop_requested = [&interrupt] { return interrupt.requested(); };
    hooks.on_progress = [&progress](const record::RenderProgress& p) { progress.update(p); };
    const record::RenderResult result = record::renderRecording(
        request, *summary, *chosen.skin, *chosen.background, settings, hooks);
    // Closes the bar's line first, so that the result does not land on it.
    progress.end();
    return report(result, command_line, output);
}

}  // namespace ostrel::app
