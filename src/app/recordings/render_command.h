#pragma once

#include <string>
#include <vector>

#include "app/command_line.h"
#include "common/console.h"
#include "config/settings.h"

namespace ostrel::app {

// `ostrel --render FILE --output OUT`: checks the recording, chooses the
// skin, renders with a progress bar on a terminal's standard error and
// prints what was made. Ctrl+C stops after the current frame and leaves a
// complete output of the frames so far. Returns the exit status: 0 when
// done, 130 when interrupted, 1 on an error (nothing is left behind then).
// What it has to say goes to `output`.
int runRender(const CommandLine& command_line, const config::Settings& saved,
              const std::vector<std::string>& skin_roots, const common::Output& output);

}  // namespace ostrel::app
