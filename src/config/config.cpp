#include "config.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <charconv>
#include <cstring>
#include <filesystem>

#include "text_file.h"

namespace ostrel::config {

namespace fs = std::filesystem;

namespace {

std::optional<long long> parseInteger(const std::string& text) {
    const std::string trimmed = stripWhitespace(text);
    std::string_view digits = trimmed;
    bool negative = false;
    if (!digits.empty() && (digits.front() == '+' || digits.front() == '-')) {
        negative = digits.front() == '-';
        digits.remove_prefix(1);
    }
    if (digits.empty()) return std::nullopt;
    for (char c : digits) {
        if (c < '0' || c > '9') return std::nullopt;
    }
    // Parse with the sign attached so that the most negative value fits.
    std::string signed_text(negative ? "-" : "");
    signed_text.append(digits);
    long long value = 0;
    auto [end, error] =
        std::from_chars(signed_text.data(), signed_text.data() + signed_text.size(), value);
    if (error != std::errc() || end != signed_text.data() + signed_text.size()) {
        return std::nullopt;
    }
    return value;
}

// A value's text as one line of valid UTF-8. A line break inside a value
// (a skin name from a downloaded skin.xml may hold one) would start a line
// of its own and set another key, and a single invalid byte (a skin folder
// name may hold one) would make the whole file unreadable, so that every
// setting fell back to its default at the next start.
std::string storedText(const Value& value) {
    std::string text = toValidUtf8(valueText(value));
    const auto is_line_break = [](char c) { return c == '\n' || c == '\r'; };
    std::replace_if(text.begin(), text.end(), is_line_break, ' ');
    return stripWhitespace(text);
}

std::string serialise(const Settings& settings) {
    std::string content;
    for (const auto& [key, value] : settings.entries()) {
        content += key + "=" + storedText(value) + "\n";
    }
    return content;
}

std::string systemError(const std::string& what, const std::string& path) {
    return what + " " + path + ": " + std::strerror(errno);
}

// Writes `content` to a fresh temporary file beside `path` and renames it
// over `path`. rename() within one directory is atomic, so readers see either
// the old file or the new one, never a truncated mix. Returns the error text,
// empty on success.
std::string replaceFile(const std::string& path, const std::string& content) {
    const fs::path target(path);
    std::string tmp_name(".");
    tmp_name.append(target.filename().string()).append(".XXXXXX");
    std::string tmp_template = (target.parent_path() / tmp_name).string();
    const int fd = mkstemp(tmp_template.data());
    if (fd < 0) return systemError("Cannot write", path);
    const std::string tmp_path = tmp_template;

    std::size_t written = 0;
    while (written < content.size()) {
        const ssize_t n = ::write(fd, content.data() + written, content.size() - written);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) {
            const std::string message = systemError("Cannot write", path);
            ::close(fd);
            ::unlink(tmp_path.c_str());
            return message;
        }
        written += static_cast<std::size_t>(n);
    }
    // The settings file is ordinary user data: readable by all, like a file
    // the program would have created with open() and the default umask.
    const mode_t mask = ::umask(0);
    ::umask(mask);
    ::fchmod(fd, 0666 & ~mask);
    if (::fsync(fd) != 0 || ::close(fd) != 0) {
        const std::string message = systemError("Cannot write", path);
        ::unlink(tmp_path.c_str());
        return message;
    }
    if (::rename(tmp_path.c_str(), path.c_str()) != 0) {
        const std::string message = systemError("Cannot replace", path);
        ::unlink(tmp_path.c_str());
        return message;
    }
    return {};
}

}  // namespace

Config::Config(std::string filename, Settings defaults)
    : filename_(std::move(filename)), defaults_(std::move(defaults)) {
    for (const auto& [key, value] : defaults_.entries()) {
        types_[key] = std::holds_alternative<long long>(value) ? Kind::Integer : Kind::Text;
    }
}

std::optional<Value> Config::convType(const std::string& key, const std::string& text) const {
    auto type = types_.find(key);
    if (type == types_.end() || type->second == Kind::Text) return text;
    if (auto number = parseInteger(text)) return *number;
    return std::nullopt;
}

Settings Config::loadTexts() const {
    Settings texts;
    for (const auto& [key, value] : defaults_.entries()) texts.set(key, valueText(value));
    const std::optional<std::string> content = readTextFile(filename_);
    if (!content) return texts;
    for (const std::string& raw_line : splitLines(*content)) {
        const std::string line = stripWhitespace(raw_line);
        const std::size_t equals = line.find('=');
        if (equals == std::string::npos) continue;
        const std::string key = line.substr(0, equals);
        const std::string text = line.substr(equals + 1);
        // A value that does not convert leaves the key as it was.
        if (convType(key, text)) texts.set(key, text);
    }
    return texts;
}

Settings Config::loadAll() const {
    Settings settings;
    const Settings texts = loadTexts();
    for (const auto& [key, text] : texts.entries()) {
        settings.set(key, *convType(key, std::get<std::string>(text)));
    }
    return settings;
}

Value Config::load(const std::string& key) const {
    const Settings settings = loadAll();
    if (const Value* value = settings.find(key)) return *value;
    return std::string();
}

SaveResult Config::saveAll(const Settings& values) const {
    Settings settings = loadTexts();
    for (const auto& [key, value] : values.entries()) settings.set(key, value);
    return SaveResult{replaceFile(filename_, serialise(settings)), {}};
}

SaveResult Config::save(const std::string& key, const Value& value) const {
    Settings single;
    single.set(key, value);
    return saveAll(single);
}

}  // namespace ostrel::config
