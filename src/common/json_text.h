#pragma once

#include <string>
#include <string_view>

// JSON text for the program's own messages and reports.
namespace ostrel::common {

// Appends `text` as a JSON string. The program's texts are UTF-8 (skin
// documents, names, paths), so only quotes, backslashes and control
// characters need escapes.
void appendJsonString(std::string& out, std::string_view text);

}  // namespace ostrel::common
