#pragma once

#include <functional>
#include <string_view>

// The program's own console lines (warnings, errors, debug lines) all go to
// standard output, one per line, flushed at once so that a reader on a pipe
// sees each line as it happens.
namespace ostrel::common {

// Writes `msg` and a line end to standard output.
void printLine(std::string_view msg);

// Sees every line printLine writes, after it is written; the skin checker
// uses it to count the loader's warnings. An empty function removes it.
using LineObserver = std::function<void(std::string_view)>;
void setLineObserver(LineObserver observer);

// The debug switch is fixed once the command line has been read.
void setDebugEnabled(bool enabled);
bool debugEnabled();

// Writes `msg` as one line when the debug switch is on; otherwise nothing.
void debug(std::string_view msg);

}  // namespace ostrel::common
