#include "console.h"

#include <iostream>

namespace ostrel::common {

namespace {
bool debug_enabled = false;
}

Output standardOutput() {
    return Output(printLine, debug_enabled);
}

void printLine(std::string_view msg) {
    std::cout << msg << '\n' << std::flush;
}

void setDebugEnabled(bool enabled) {
    debug_enabled = enabled;
}

bool debugEnabled() {
    return debug_enabled;
}

void debug(std::string_view msg) {
    if (debug_enabled) printLine(msg);
}

}  // namespace ostrel::common
