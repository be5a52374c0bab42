#pragma once

#include <string>
#include <vector>

#include "frame_grid.h"
#include "recording_stats.h"

// `--stats` for people (aligned tables) and for scripts (JSON, its field
// names documented in docs/recordings.md).
namespace ostrel::practice {

// The lines of the tables; `title` names the recording.
std::vector<std::string> statsText(const std::string& title, const RecordingFigures& figures,
                                   const FrameGrid& grid);

// One JSON object, indented, ending without a line end.
std::string statsJson(const std::string& file, const RecordingFigures& figures,
                      const FrameGrid& grid);

// "1234.567": milliseconds with three decimals.
std::string millisecondsText(Micros us);
// Frames: two decimals on an unaligned grid, whole on an aligned one.
std::string framesText(double frames, const FrameGrid& grid);

}  // namespace ostrel::practice
