/*
 * Appends a quoted JSON string byte by byte after whatever `out` already holds.
 */
#include "json_text.h"

#include <cstdio>

namespace ostrel::common {

void appendJsonString(std::string& out, std::string_view text) {
    out += '"';
    for (const char c : text) {
        // Compared as unsigned below, UTF-8 bytes from 0x80 up pass unescaped even where char is
        // signed.
        if (c == '"' || c == '\\') {
            out += '\\';
            out += c;
        } else if (static_cast<unsigned char>(c) < 0x20) {
            char escape[8];
            std::snprintf(escape, sizeof escape, "\\u%04x", static_cast<unsigned>(c));
            out += escape;
        } else {
            out += c;
        }
    }
    out += '"';
}

}  // namespace ostrel::common
