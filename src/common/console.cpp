/*
 * Writes ordinary lines to standard output and the progress line to standard error, so redirecting
 * one keeps the other out of it.
 */
#include "console.h"

#include <unistd.h>

#include <iostream>

namespace ostrel::common {

namespace {

void printLine(std::string_view msg) {
    std::cout << msg << '\n' << std::flush;
}

}  // namespace

Output standardOutput(bool debug) {
    return Output(printLine, debug);
}

bool progressLineShown() {
    return isatty(STDERR_FILENO) == 1;
}

void redrawProgressLine(std::string_view line) {
    // Without the erase, a shorter line would leave the tail of a longer one before it.
    std::cerr << '\r' << line << "\x1b[K" << std::flush;
}

void endProgressLine() {
    std::cerr << '\n' << std::flush;
}

}  // namespace ostrel::common
