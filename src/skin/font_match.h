#pragma once

#include <string>

namespace ostrel::skin {

// The file of the installed font that best matches `family`, asked of the
// platform (fontconfig on Linux, the registered fonts on Windows); empty
// when none is found.
std::string matchFontFile(const std::string& family);

}  // namespace ostrel::skin
