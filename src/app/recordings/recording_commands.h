#pragma once

#include <memory>
#include <string>
#include <vector>

#include "app/command_line.h"
#include "config/settings.h"
#include "display/display_phase.h"
#include "record/recording_session.h"
#include "record/replay/replay_source.h"

namespace ostrel::app {

// `ostrel --replay FILE [--loop]`: checks the recording, chooses the skin,
// and plays it in the display window at its own pace, the caption naming
// the file. Returns the exit status: 0 when the window was closed, 1 when
// the recording or the skin cannot be used or the window cannot open.
// The window takes its icon and font from `resources`. Console lines go to
// `output`.
int runReplay(const CommandLine& command_line, const config::Settings& saved,
              const std::vector<std::string>& skin_roots, const common::ResourceFiles& resources,
              const common::Output& output);

// Each pass of a looped replay counts from zero again, as the recording did,
// on the skin on screen at that moment: starting with `first`, then each skin
// a live reload puts in its place (through `hooks.skin_reloaded`).
void resetCountersOnRestart(record::ReplaySource& source, display::FrameLoopHooks& hooks,
                            skin::Skin& first);

// Hooks that record the live session through `session`: every packet, the
// right-click menu's "Start recording" / "Stop recording (0:42)" entry and its
// "Open recordings folder" entry, and, when
// `record_path` is given, a recording to it from the first frame, the
// moment the window opens. The hooks share the session, so it lives as
// long as the frame loop may call them. The loop's console lines, and the
// folder entry's errors, go to `output`.
display::FrameLoopHooks recordingHooks(const std::shared_ptr<record::RecordingSession>& session,
                                       const std::string& record_path,
                                       const common::Output& output);

}  // namespace ostrel::app
