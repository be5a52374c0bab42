#pragma once

#include <string>

namespace ostrel::skin {

// True when `file` lies inside the folder `dir`: both by its path as written
// (no ".." out of it, not absolute elsewhere) and with every link in it
// followed. Only such images can be sent to a page, which may read nothing
// but the skin's own folder.
bool liesInsideFolder(const std::string& file, const std::string& dir);

}  // namespace ostrel::skin
