#pragma once

#include "app/command_line.h"
#include "common/console.h"

namespace ostrel::app {

// `ostrel --preview SKIN_DIR --output SHEET.png`: loads the skin as the
// program does, renders its preview sheet offscreen and writes it as a PNG.
// The loader's warnings go to `output`. Returns the exit status: 0 when
// written, 1 when the skin does not load, the background is unknown or the
// sheet cannot be written. The labels are drawn with `font_file`.
int runPreview(const CommandLine& command_line, const std::string& font_file,
               const common::Output& output);

}  // namespace ostrel::app
