#pragma once

#include <functional>
#include <string_view>

// The program's own console lines (warnings, errors, debug lines). A module
// that prints takes an Output from its caller, so a test can read what it
// printed; the program's Output writes to standard output, one line at a
// time, flushed at once so that a reader on a pipe sees each line as it
// happens.
namespace ostrel::common {

class Output final {
public:
    using Writer = std::function<void(std::string_view line)>;

    Output(Writer writer, bool debug) : writer_(std::move(writer)), debug_(debug) {}

    void print(std::string_view line) const { writer_(line); }
    // Prints `line` only when debug lines are on.
    void debug(std::string_view line) const {
        if (debug_) print(line);
    }
    bool debugEnabled() const { return debug_; }

private:
    Writer writer_;
    bool debug_;
};

// Standard output, with debug lines when `debug` (the command line's --debug).
// main makes the one the program prints through and hands it down.
Output standardOutput(bool debug);

// True when standard error is a terminal, where a redrawn progress line
// reads as one line; elsewhere (a log file) it would be noise.
bool progressLineShown();
// A progress line on standard error that each call redraws in place (a
// carriage return, then the line, then "erase to the end of the line").
void redrawProgressLine(std::string_view line);
// Ends a redrawn progress line, so that what follows starts on a new line.
void endProgressLine();

}  // namespace ostrel::common
