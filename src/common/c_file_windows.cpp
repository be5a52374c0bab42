/*
 * Widens both the path and the mode, since _wfopen takes no narrow strings.
 */
#include <cstdio>
#include <string>

#include "c_file.h"
#include "utf8_path.h"

namespace ostrel::common {

std::FILE* openCFile(const std::string& path, const char* mode) {
    // A mode is plain ASCII, so widening it char by char is enough.
    const std::wstring wide_mode(mode, mode + std::char_traits<char>::length(mode));
    return _wfopen(utf8Path(path).c_str(), wide_mode.c_str());
}

}  // namespace ostrel::common
