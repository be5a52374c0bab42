/*
 * Plays a recording in the display window, and links a live display to a recording session. A
 * replay reads the file through once to check it and learn its console, chooses a skin for that
 * console, then opens the file again as the packet source of the frame loop. A failure in these
 * steps is printed and gives exit code 1 before a window opens. For live recording, the hooks pass
 * packets to the session and let the menu or the first frame start it.
 */
#include "recording_commands.h"

#include <filesystem>
#include <memory>

#include "common/console.h"
#include "display/frame_loop.h"
#include "record/recording_reader.h"
#include "record/replay_source.h"
#include "recording_skin.h"
#include "snapshot.h"
#include "text_rendering_guard.h"

namespace ostrel::app {

namespace {

// The whole recording is checked before the window opens, so a bad line
// is named on the console instead of stopping the replay half way.
bool checkRecording(const std::string& path, std::string& console) {
    // Sets `console` only on success. A warning is printed but does not stop the replay.
    record::OpenRecording recording = record::openRecording(path);
    if (!recording.reader) {
        common::printLine("Error - " + recording.error);
        return false;
    }
    const record::RecordingSummary summary = record::summariseRecording(*recording.file);
    if (!summary.error.empty()) {
        common::printLine("Error - " + path + ": " + summary.error);
        return false;
    }
    if (!summary.warning.empty()) common::printLine("Warning - " + path + ": " + summary.warning);
    console = summary.header.console;
    return true;
}

}  // namespace

int runReplay(const CommandLine& command_line, const config::Settings& saved,
              const std::vector<std::string>& skin_roots) {
    const std::string& path = command_line.replay_path;
    std::string console;
    if (!checkRecording(path, console)) return 1;
    TextRenderingGuard text_rendering;  // declared first: it must outlive the skins' fonts
    RecordingSkin chosen = chooseRecordingSkin(command_line.skin_dir, command_line.background_name,
                                               console, saved, skin_roots);
    if (!chosen.skin) {
        common::printLine("Error - " + chosen.error);
        return 1;
    }
    if (!chosen.note.empty()) common::printLine(chosen.note);

    const auto repeat =
        command_line.loop ? record::ReplaySource::Repeat::Loop : record::ReplaySource::Repeat::Once;
    std::string error;
    // This opens the file anew, so it can still fail although the check has passed.
    std::unique_ptr<record::ReplaySource> source = record::ReplaySource::open(path, repeat, error);
    if (!source) {
        common::printLine("Error - " + error);
        return 1;
    }
    skin::Skin& skin = *chosen.skin;
    // Each pass of a loop counts from zero again, as the recording did.
    source->on_restart = [&skin] { skin.resetCounters(); };
    // An empty problem means that the replay reached its end normally.
    source->on_end = [&path](const std::string& problem) {
        common::printLine(problem.empty() ? "Replay finished: " + path : "Error - " + problem);
    };

    link::LinkState link;
    link.device_name = path;  // the caption names the file instead of a port
    display::FrameLoopHooks hooks;
    // The hooks get a bare pointer while `source` keeps ownership. It works because
    // runDisplayPhase() is called from this function, so the source, the skin and the path are
    // still alive while the loop uses them.
    hooks.source = source.get();
    hooks.output = common::standardOutput(command_line.debug);
    const display::DisplaySettings settings =
        displaySettingsFrom(saved, static_cast<int>(saved.integer("show_counters", 1)));
    return display::runDisplayPhase(link, settings, skin, *chosen.background, std::move(hooks));
}

// The hooks refer to the session instead of owning it, so the caller must keep it alive for as
// long as they are in use. The record path is copied into its hook and may go away earlier.
display::FrameLoopHooks recordingHooks(record::RecordingSession& session,
                                       const std::string& record_path) {
    display::FrameLoopHooks hooks;
    hooks.packet_observer = [&session](std::string_view bits, display::Micros arrival_us) {
        session.observe(bits, arrival_us);
    };
    hooks.menu_entry = display::MenuEntry{[&session] { return std::string(session.menuText()); },
                                          [&session] { session.toggle(); }};
    // Waits for the first frame to start the recording. The flag is shared, so copies of the hook
    // still start it only once between them. Without a path no frame observer is set.
    if (!record_path.empty()) {
        auto pending = std::make_shared<bool>(true);
        hooks.frame_observer = [&session, record_path, pending](const display::FrameView&) {
            // The flag is cleared before the start, so a start that fails is not tried again on
            // each following frame.
            if (!*pending) return;
            *pending = false;
            session.startTo(record_path);
        };
    }
    return hooks;
}

}  // namespace ostrel::app
