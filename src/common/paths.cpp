/*
 * Joins resource locations as filesystem paths and hands them back as UTF-8 text.
 */
#include "paths.h"

#include <filesystem>

#include "utf8_path.h"

namespace ostrel::common {

namespace fs = std::filesystem;

std::string ResourceFiles::file(const std::string& name) const {
    // An absolute `name` would replace `dir` altogether.
    return utf8Text(utf8Path(dir) / utf8Path(name));
}

ResourceFiles besideProgram() {
    const std::string dir = utf8Text(fs::absolute(utf8Path(programDir())));
    return {dir, utf8Text(utf8Path(dir) / "font.ttf")};
}

}  // namespace ostrel::common
