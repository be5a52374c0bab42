/*
 * Reads a play script line by line into packet and wait steps. parsePlayText trims each line,
 * skips blanks and comments, tries the line as a packet and then as a wait, and gives up at the
 * first line that is neither. loadPlayFile reads the whole file, passes it on and puts the path in
 * front of an error.
 */
#include "play_file.h"

#include <charconv>
#include <fstream>
#include <sstream>

namespace ostrel::adapter_sim {

namespace {

// The newline is absent because the text is already split at it.
constexpr std::string_view WHITE_SPACE = " \t\r\f\v";
constexpr std::string_view WAIT_WORD = "wait";

std::string_view trim(std::string_view line) {
    const std::size_t first = line.find_first_not_of(WHITE_SPACE);
    if (first == std::string_view::npos) return {};
    const std::size_t last = line.find_last_not_of(WHITE_SPACE);
    return line.substr(first, last - first + 1);
}

// An empty line would pass this test too, so blank lines must be skipped before calling it.
bool isBitLine(std::string_view line) {
    return line.find_first_not_of("01") == std::string_view::npos;
}

PlayStep packetStep(std::string_view line) {
    PlayStep step;
    step.kind = PlayStep::Kind::packet;
    // "101" becomes '1', NUL, '1'; the string's length, not a terminator, marks its end.
    for (const char c : line) step.bits += c == '1' ? '1' : '\0';
    return step;
}

// "wait MS"; false when the line is anything else.
bool parseWait(std::string_view line, PlayStep& step) {
    if (!line.starts_with(WAIT_WORD)) return false;
    const std::string_view number = trim(line.substr(WAIT_WORD.size()));
    // Equal sizes mean trim removed nothing, so no space follows the word: "wait250" is refused,
    // while "wait 250" leaves 3 characters out of 4.
    if (number.empty() || number.size() == line.size() - WAIT_WORD.size()) return false;
    int ms = 0;
    const auto [end, error] = std::from_chars(number.data(), number.data() + number.size(), ms);
    // This refuses numbers too large for an int, fractions such as "2.5" and negative values.
    if (error != std::errc() || end != number.data() + number.size() || ms < 0) return false;
    step.kind = PlayStep::Kind::wait;
    step.wait_ms = ms;
    return true;
}

}  // namespace

common::Result<PlayScript> parsePlayText(std::string_view text) {
    PlayScript script;
    int line_number = 0;
    std::size_t start = 0;
    // A last line without a newline ends at text.size(), which puts start one past it and stops
    // the loop.
    while (start <= text.size()) {
        std::size_t end = text.find('\n', start);
        if (end == std::string_view::npos) end = text.size();
        const std::string_view line = trim(text.substr(start, end - start));
        start = end + 1;
        ++line_number;
        if (line.empty() || line.front() == '#') continue;
        if (isBitLine(line)) {
            script.push_back(packetStep(line));
            continue;
        }
        PlayStep wait;
        if (!parseWait(line, wait)) {
            return {.error = "line " + std::to_string(line_number) +
                             ": expected a packet of 0 and 1, or \"wait MILLISECONDS\""};
        }
        script.push_back(wait);
    }
    return common::success(std::move(script));
}

common::Result<PlayScript> loadPlayFile(const std::string& path) {
    std::ifstream file(path, std::ios::binary);
    if (!file) return {.error = "cannot read " + path};
    std::ostringstream text;
    text << file.rdbuf();
    common::Result<PlayScript> script = parsePlayText(text.str());
    if (!script.ok()) script.error = path + ": " + script.error;
    return script;
}

}  // namespace ostrel::adapter_sim
