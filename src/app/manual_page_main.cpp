// Writes the manual page ostrel(1) to standard output, at build time; it is
// made from the program's own option table, so it always matches --help.
#include <iostream>

#include "command_line.h"

int main() {
    std::cout << ostrel::app::manPage();
    return std::cout.good() ? 0 : 1;
}
