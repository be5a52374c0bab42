#pragma once

#include <filesystem>
#include <string>

namespace ostrel::common {

// A path from the program's UTF-8 text. On Windows a path made from a plain
// std::string is read in the ANSI code page, which mangles a folder named
// "Ñandú"; from UTF-8 it becomes the right wide-character path.
inline std::filesystem::path utf8Path(const std::string& text) {
    return std::filesystem::path(std::u8string(text.begin(), text.end()));
}

// The program's UTF-8 text of `path`.
inline std::string utf8Text(const std::filesystem::path& path) {
    const std::u8string text = path.u8string();
    return std::string(text.begin(), text.end());
}

}  // namespace ostrel::common
