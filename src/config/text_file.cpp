/*
 * Reads a settings file whole and offers the helpers that cut its text into lines and trim them.
 * Failures come back as a status with a message, not as exceptions, so a caller can tell a file
 * that is absent from one that exists but cannot be used.
 */
#include "text_file.h"

#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "common/file_io/file_descriptor.h"
#include "common/file_io/file_open.h"

namespace ostrel::config {

namespace {

// Bytes from 0x80 up never match, so trimming does not cut into UTF-8 characters.
bool isWhitespace(unsigned char c) {
    return c == ' ' || (c >= 0x09 && c <= 0x0D) || (c >= 0x1C && c <= 0x1F);
}

FileRead unreadable(const std::string& error) {
    return {FileRead::Status::Unreadable, {}, error};
}

}  // namespace

// Only a regular file is opened: a FIFO or device could block start-up for
// ever, and a folder is nothing a save may replace.
FileRead readSettingsFile(const std::string& path) {
    const common::FileStatus status = common::statusOf(path);
    if (status.error != 0) {
        // ENOTDIR means that a parent in the path is no folder, so nothing can exist there; the
        // default FileRead already says Missing.
        if (status.error == ENOENT || status.error == ENOTDIR) return {};
        return unreadable(std::strerror(status.error));
    }
    if (!status.regular) return {FileRead::Status::NotAFile, {}, "not a regular file"};
    const common::FileDescriptor file(common::openForReading(path));
    if (!file.valid()) return unreadable(std::strerror(errno));
    std::string text;
    char buffer[4096];
    for (;;) {
        const ssize_t n = ::read(file.get(), buffer, sizeof buffer);
        // A signal interrupted the read before any data arrived, so it is simply tried again.
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) return unreadable(std::strerror(errno));
        if (n == 0) break;
        text.append(buffer, static_cast<std::size_t>(n));
    }
    if (text.find('\0') != std::string::npos) return unreadable("it holds binary data, not text");
    return {FileRead::Status::Read, std::move(text), {}};
}

std::vector<std::string> splitLines(const std::string& text) {
    std::vector<std::string> lines;
    std::string current;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (c != '\n' && c != '\r') {
            current += c;
            continue;
        }
        // Skips the LF of a CR LF pair, which would otherwise add an empty line.
        if (c == '\r' && i + 1 < text.size() && text[i + 1] == '\n') ++i;
        lines.push_back(std::move(current));
        current.clear();
    }
    // Only an unfinished last line is added here: "a\r\nb\n" gives "a" and "b" with no empty third
    // line, while blank lines in between are kept.
    if (!current.empty()) lines.push_back(std::move(current));
    return lines;
}

// The second loop stops at `begin`, so text of nothing but white space gives an empty string.
std::string stripWhitespace(const std::string& text) {
    std::size_t begin = 0;
    std::size_t end = text.size();
    while (begin < end && isWhitespace(static_cast<unsigned char>(text[begin]))) ++begin;
    while (end > begin && isWhitespace(static_cast<unsigned char>(text[end - 1]))) --end;
    return text.substr(begin, end - begin);
}

}  // namespace ostrel::config
