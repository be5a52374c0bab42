#pragma once

#include <optional>
#include <string>

#include "common/console.h"
#include "record/recording_reader.h"

// How the recording commands open a recording and say what is wrong with
// it, in the same words whichever command reads it.
namespace ostrel::app {

// The recording at `path`, opened; nothing after "Error - " and why it
// cannot be opened was printed.
std::optional<record::RecordingFile> openRecordingOrSay(const std::string& path,
                                                        const common::Output& output);

// Prints what reading the recording at `path` left: its error ("Error -
// PATH: ...") or else its warning ("Warning - PATH: ..."). True when there
// was no error.
bool sayReadingProblems(const std::string& path, const std::string& error,
                        const std::string& warning, const common::Output& output);

}  // namespace ostrel::app
