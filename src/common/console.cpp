#include "console.h"

#include <iostream>

namespace ostrel::common {

Output standardOutput(bool debug) {
    return Output(printLine, debug);
}

void printLine(std::string_view msg) {
    std::cout << msg << '\n' << std::flush;
}

}  // namespace ostrel::common
