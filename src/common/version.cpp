#include "version.h"

namespace ostrel::common {

// OSTREL_VERSION comes from the project's version in CMakeLists.txt; it is
// defined for this file alone, so a new version rebuilds nothing else.
const char* const VERSION_NUMBER = OSTREL_VERSION;
const char* const VERSION_LABEL = "V" OSTREL_VERSION;

std::string windowTitle(const std::string& detail) {
    std::string title = std::string("Ostrel - ") + VERSION_LABEL;
    if (!detail.empty()) title += " - " + detail;
    return title;
}

}  // namespace ostrel::common
