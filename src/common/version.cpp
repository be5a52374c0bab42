#include "version.h"

namespace ostrel {

// OSTREL_VERSION comes from the project's version in CMakeLists.txt; it is
// defined for this file alone, so a new version rebuilds nothing else.
const char* const VERSION = "V" OSTREL_VERSION;

}  // namespace ostrel
