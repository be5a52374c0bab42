#pragma once

#include <string>

namespace ostrel::common {

// The directory that holds the running executable, absolute; independent of
// the current working directory. config.txt and the skins tree live here.
std::string programDir();

// The directory of the program's own resource files (font.ttf, icon.ico,
// icon.png). Equal to programDir() unless a package supplies a data
// directory of its own through setResourceDir().
std::string resourceDir();
void setResourceDir(const std::string& dir);

// resourceDir() joined with `relative_path`.
std::string resource_path(const std::string& relative_path);

// The display's own font (DejaVu Sans Mono): font.ttf among the resources,
// unless an installed copy names the system's file through setFontFile().
std::string fontFile();
void setFontFile(const std::string& path);

}  // namespace ostrel::common
