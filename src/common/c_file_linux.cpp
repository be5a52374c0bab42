/*
 * Passes the path's bytes on unchanged, as Linux file names are plain bytes.
 */
#include "c_file.h"

namespace ostrel::common {

std::FILE* openCFile(const std::string& path, const char* mode) {
    return std::fopen(path.c_str(), mode);
}

}  // namespace ostrel::common
