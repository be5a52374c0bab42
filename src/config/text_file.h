#pragma once

#include <string>
#include <vector>

namespace ostrel::config {

// What reading the settings file found.
struct FileRead {
    enum class Status {
        Read,        // `text` holds the whole file
        Missing,     // nothing at the path (a dangling link counts as nothing)
        NotAFile,    // a folder, FIFO or device: never opened, never replaced
        Unreadable,  // a regular file that cannot be read or is no text; `error` says why
    };
    Status status = Status::Missing;
    std::string text;
    std::string error;
};

// Reads the whole file as bytes, whatever their encoding: values are kept
// byte for byte. A file holding a NUL byte is no settings file (a crash or a
// broken disk leaves such files) and counts as unreadable.
FileRead readSettingsFile(const std::string& path);

// Splits at LF, CR LF or CR; the line ends are not kept.
std::vector<std::string> splitLines(const std::string& text);

// Removes white space (ASCII blanks and control separators) from both ends.
std::string stripWhitespace(const std::string& text);

}  // namespace ostrel::config
