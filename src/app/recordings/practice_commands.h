#pragma once

#include "app/command_line.h"
#include "common/console.h"
#include "config/settings.h"

namespace ostrel::app {

// `ostrel --stats FILE [--json]`: reads the recording (or the span of
// --from/--to) and prints its figures as tables or JSON. The stick
// deadzones are the saved settings'. Returns the exit status: 0 when
// printed, 1 when the recording cannot be used.
int runStats(const CommandLine& command_line, const config::Settings& saved,
             const common::Output& output);

// `ostrel --timeline FILE --output OUT`: draws the span's timeline to OUT,
// an SVG or PNG file by its ending, replaced whole only once drawn.
// A PNG file's labels are drawn with `font_file`. Returns the exit status:
// 0 when written, 1 otherwise.
int runTimeline(const CommandLine& command_line, const std::string& font_file,
                const common::Output& output);

}  // namespace ostrel::app
