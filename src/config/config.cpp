#include "config.h"

#include <cerrno>
#include <charconv>
#include <cstdio>
#include <cstring>

#include "atomic_file.h"
#include "text_file.h"

namespace ostrel::config {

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

std::string serialise(const Settings& settings) {
    std::string content;
    for (const auto& [key, value] : settings.entries()) {
        content += key + "=" + stripWhitespace(valueText(value)) + "\n";
    }
    return content;
}

// A line break in a value would end its line and start another: a skin
// named "Nice\nshow_menu=0" would set show_menu. The format has no escape
// (older files hold backslashes in paths), so such a value is refused; so is
// a NUL byte, which would make the whole file unreadable.
constexpr std::string_view LINE_BREAKERS("\r\n\0", 3);

std::optional<std::string> keyThatBreaksLines(const Settings& values) {
    for (const auto& [key, value] : values.entries()) {
        if (valueText(value).find_first_of(LINE_BREAKERS) != std::string::npos ||
            key.find_first_of(LINE_BREAKERS) != std::string::npos ||
            key.find('=') != std::string::npos) {
            return key;
        }
    }
    return std::nullopt;
}

// Moves a settings file that cannot be read out of the way of the save that
// would replace it, so that what it held is not lost.
SaveResult keepUnreadableFile(const std::string& filename, const FileRead& read) {
    const std::string target = finalLinkTarget(filename);
    const std::string kept = target + ".bad";
    if (::rename(target.c_str(), kept.c_str()) != 0) {
        return {{"Cannot keep the unreadable " + filename + " as " + kept + ": " +
                 std::strerror(errno)},
                {}};
    }
    return {{}, {filename + " could not be read (" + read.error + "); kept it as " + kept}};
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

Settings Config::textsOf(const FileRead& read) const {
    Settings texts;
    for (const auto& [key, value] : defaults_.entries()) texts.set(key, valueText(value));
    if (read.status != FileRead::Status::Read) return texts;
    for (const std::string& raw_line : splitLines(read.text)) {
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
    const Settings texts = textsOf(readSettingsFile(filename_));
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
    if (const auto key = keyThatBreaksLines(values)) {
        return {{"Cannot save " + *key + " in " + filename_ + ": its value holds a line break"},
                {}};
    }
    const FileRead read = readSettingsFile(filename_);
    SaveResult result;
    if (read.status == FileRead::Status::Unreadable) {
        result = keepUnreadableFile(filename_, read);
        if (!result.ok()) return result;
    }
    Settings settings = textsOf(read);
    for (const auto& [key, value] : values.entries()) settings.set(key, value);
    result.error = replaceFileContent(filename_, serialise(settings)).error;
    return result;
}

SaveResult Config::save(const std::string& key, const Value& value) const {
    Settings single;
    single.set(key, value);
    return saveAll(single);
}

}  // namespace ostrel::config
