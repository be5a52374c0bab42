/*
 * Plays a recording back in the display window, and builds the hooks that let a live session be
 * recorded from that same window. A replay reads the file twice: once through to find errors and
 * the console it came from, which decides the skin, and again as the source the frame loop draws
 * from. The rest is callbacks that run later, inside the loop, so what they capture must still be
 * alive then: shared pointers hold the session and the flags, while the replay's own objects stay
 * on runReplay's stack until the loop returns.
 */
#include "recording_commands.h"

#include <QDesktopServices>
#include <QString>
#include <QUrl>
#include <chrono>
#include <filesystem>
#include <memory>

#include "app/snapshot.h"
#include "app/text_rendering_guard.h"
#include "common/console.h"
#include "common/result.h"
#include "config/setting_table.h"
#include "display/frame_loop.h"
#include "record/recording_reader.h"
#include "record/replay/replay_source.h"
#include "recording_report.h"
#include "recording_skin.h"

namespace ostrel::app {

namespace {

// The whole recording is checked before the window opens, so a bad line
// is named on the console instead of stopping the replay half way.
bool checkRecording(const std::string& path, std::string& console, const common::Output& output) {
    const std::optional<record::RecordingFile> recording = openRecordingOrSay(path, output);
    if (!recording) return false;
    const record::RecordingSummary summary = record::summariseRecording(*recording->file);
    // An error stops the replay, but a warning is only printed and the replay goes on.
    if (!sayReadingProblems(path, summary.error, summary.warning, output)) return false;
    console = summary.header.console;
    return true;
}

// The desktop's file manager shows the folder; it is made first, so that a
// user who has not recorded yet sees where recordings will go. The file
// manager runs detached, as the display phase has no event loop to wait in.
void openRecordingsFolder(const std::string& folder, const common::Output& output) {
    // A folder that already exists is no error here; the error code is set when it cannot be made.
    std::error_code error;
    std::filesystem::create_directories(folder, error);
    if (error) {
        output.print("Error - Unable to create the folder " + folder + " (" + error.message() +
                     ")");
        return;
    }
    if (!QDesktopServices::openUrl(QUrl::fromLocalFile(QString::fromStdString(folder)))) {
        output.print("Error - No file manager opened " + folder);
    }
}

// The replay's source, said when it cannot be played.
std::unique_ptr<record::ReplaySource> openReplay(const CommandLine& command_line,
                                                 const common::Output& output) {
    const auto repeat =
        command_line.loop ? record::ReplaySource::Repeat::Loop : record::ReplaySource::Repeat::Once;
    common::Result<std::unique_ptr<record::ReplaySource>> opened =
        record::ReplaySource::open(command_line.replay_path, repeat);
    if (!opened.ok()) output.print("Error - " + opened.error);
    return std::move(opened.value);
}

}  // namespace

int runReplay(const CommandLine& command_line, const config::Settings& saved,
              const std::vector<std::string>& skin_roots, const common::ResourceFiles& resources,
              const common::Output& output) {
    const std::string& path = command_line.replay_path;
    std::string console;
    if (!checkRecording(path, console, output)) return 1;
    TextRenderingGuard text_rendering(output);  // declared first: it must outlive the skins' fonts
    RecordingSkin chosen = chooseRecordingSkin(command_line.skin_dir, command_line.background_name,
                                               console, saved, skin_roots, output);
    // Past this line both chosen.skin and chosen.background are set, as a choice that failed on
    // either has a null skin.
    if (!reportChoice(chosen, output)) return 1;

    const std::unique_ptr<record::ReplaySource> source = openReplay(command_line, output);
    if (!source) return 1;
    skin::Skin& skin = *chosen.skin;
    // `path` is captured by reference, which holds because it names the string inside command_line
    // and the source is destroyed when this function returns.
    source->on_end = [&path, output](const std::string& problem) {
        output.print(problem.empty() ? "Replay finished: " + path : "Error - " + problem);
    };

    link::LinkState link;
    link.device_name = path;  // the caption names the file instead of a port
    display::FrameLoopHooks hooks(output);
    hooks.resources = resources;
    // A bare pointer: `source` keeps ownership and must stay alive until runDisplayPhase returns.
    hooks.source = source.get();
    // Must come before the hooks are moved into the display phase, since it wraps
    // hooks.skin_reloaded.
    resetCountersOnRestart(*source, hooks, skin);
    const display::DisplaySettings settings = config::displaySettingsFrom(saved);
    return display::runDisplayPhase(link, settings, skin, *chosen.background, std::move(hooks));
}

void resetCountersOnRestart(record::ReplaySource& source, display::FrameLoopHooks& hooks,
                            skin::Skin& first) {
    // One cell shared by both callbacks: a reload writes the new skin's address into it and a
    // restart reads it. If the skin is reloaded during the second pass, the third pass resets the
    // new skin and not `first`, which may be gone by then.
    auto shown = std::make_shared<skin::Skin*>(&first);
    source.on_restart = [shown] { (*shown)->resetCounters(); };
    // The hook already there is moved into the new one and called after the cell is updated, so it
    // still runs. Set any other skin_reloaded hook before this call, or it will replace this one.
    hooks.skin_reloaded = [shown, earlier = std::move(hooks.skin_reloaded)](skin::Skin& skin) {
        *shown = &skin;
        if (earlier) earlier(skin);
    };
}

display::FrameLoopHooks recordingHooks(const std::shared_ptr<record::RecordingSession>& session,
                                       const std::string& record_path,
                                       const common::Output& output) {
    display::FrameLoopHooks hooks(output);
    hooks.packet_observer = [session](std::string_view bits, display::Micros arrival_us) {
        session->observe(bits, arrival_us);
    };
    hooks.menu_entries = {
        display::MenuEntry{
            [session] { return session->menuText(std::chrono::steady_clock::now()); },
            [session] { session->toggle(); }},
        display::MenuEntry{[] { return std::string("Open recordings folder"); },
                           [session, output] { openRecordingsFolder(session->folder(), output); }}};
    if (!record_path.empty()) {
        // The flag is on the heap so that copies of the callback share it: the first frame clears
        // it, and no later frame starts the recording again.
        auto pending = std::make_shared<bool>(true);
        hooks.frame_observer = [session, record_path, pending](const display::FrameView&) {
            if (!*pending) return;
            *pending = false;
            session->startTo(record_path);
        };
    }
    return hooks;
}

}  // namespace ostrel::app
