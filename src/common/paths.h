#pragma once

#include <string>

namespace ostrel::common {

// The directory that holds the running executable, absolute; independent of
// the current working directory. config.txt and the skins tree live here.
std::string programDir();

// Where the program's own resource files are: icon.ico and icon.png (and
// font.ttf when portable) in `dir`, and the display's font, which an
// installed copy takes from the system. `main` works them out once and hands
// them to the windows and commands that draw.
struct ResourceFiles {
    std::string dir;
    std::string font_file;

    // `dir` joined with `name`.
    std::string file(const std::string& name) const;
};

// The resources of a copy run from its build folder: all beside the program.
ResourceFiles besideProgram();

}  // namespace ostrel::common
