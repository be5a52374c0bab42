#include "console.h"

#include <iostream>

namespace ostrel::common {

Output standardOutput(bool debug) {
    return Output(printLine, debug);
}

void printLine(std::string_view msg) {
    std::cout << msg << '\n' << std::flush;
}

void redrawProgressLine(std::string_view line) {
    std::cerr << '\r' << line << "\x1b[K" << std::flush;
}

void endProgressLine() {
    std::cerr << '\n' << std::flush;
}

}  // namespace ostrel::common
