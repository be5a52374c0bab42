/*
 * Decodes the arguments from the local 8-bit encoding into Qt strings; starting needs nothing
 * more.
 */
#include "process_start.h"

namespace ostrel::app {

void prepareProcess() {}

QStringList commandArguments(int argc, char** argv) {
    QStringList arguments;
    for (int i = 0; i < argc; ++i) arguments << QString::fromLocal8Bit(argv[i]);
    return arguments;
}

}  // namespace ostrel::app
