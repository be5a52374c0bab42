/*
 * Turns the outcome of opening or reading a recording into console lines and a value the command
 * can test: an empty optional or false means stop, while a warning alone is printed and lets the
 * command go on.
 */
#include "recording_report.h"

namespace ostrel::app {

std::optional<record::RecordingFile> openRecordingOrSay(const std::string& path,
                                                        const common::Output& output) {
    common::Result<record::RecordingFile> recording = record::openRecording(path);
    if (!recording.ok()) {
        output.print("Error - " + recording.error);
        return std::nullopt;
    }
    return std::move(recording.value);
}

bool sayReadingProblems(const std::string& path, const std::string& error,
                        const std::string& warning, const common::Output& output) {
    if (!error.empty()) {
        output.print("Error - " + path + ": " + error);
        return false;
    }
    if (!warning.empty()) output.print("Warning - " + path + ": " + warning);
    return true;
}

}  // namespace ostrel::app
