#pragma once

#include <optional>
#include <string>
#include <vector>

namespace ostrel::config {

// The whole file as UTF-8 text, or nothing when it is missing, unreadable or
// not valid UTF-8 (such a file counts as absent).
std::optional<std::string> readTextFile(const std::string& path);

// Splits at LF, CR LF or CR; the line ends are not kept.
std::vector<std::string> splitLines(const std::string& text);

// `text` with every byte that is not part of a well-formed UTF-8 sequence
// replaced by U+FFFD.
std::string toValidUtf8(const std::string& text);

// Removes white space (ASCII blanks and control separators) from both ends.
std::string stripWhitespace(const std::string& text);

}  // namespace ostrel::config
