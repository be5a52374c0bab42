#pragma once

#include <cstdio>
#include <string>

namespace ostrel::common {

// std::fopen for a UTF-8 path: on Windows the C runtime's fopen reads the
// path in the ANSI code page, so this opens it through its wide-character
// name. Null with errno set on failure, as fopen.
std::FILE* openCFile(const std::string& path, const char* mode);

}  // namespace ostrel::common
