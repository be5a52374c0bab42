#include "console.h"

#include <iostream>

namespace ostrel::common {

namespace {
bool debug_enabled = false;
LineObserver line_observer;
}

void printLine(std::string_view msg) {
    std::cout << msg << '\n' << std::flush;
    if (line_observer) line_observer(msg);
}

void setLineObserver(LineObserver observer) {
    line_observer = std::move(observer);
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
