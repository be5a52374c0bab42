/*
 * Turns attribute texts into numbers, truth values, name lists, paths and colours. The number
 * functions come in pairs: a test accepts or refuses the text, and the conversion is called after
 * it because it has no way to report a bad text. Both halves work on the same space-free copy, so
 * they agree on what they read. Nothing here keeps state between calls.
 */
#include "grammar.h"

#include <QColor>
#include <QString>
#include <algorithm>
#include <cctype>
#include <charconv>
#include <climits>
#include <cmath>

namespace ostrel::skin {

namespace {

// Only the space character goes; a tab or line break stays and fails the digit tests.
std::string withoutSpaces(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    for (char c : text) {
        if (c != ' ') out += c;
    }
    return out;
}

bool isDigit(char c) {
    return c >= '0' && c <= '9';
}

// Empty text fails, which is how "+", "5." and ".5" come to be refused by splitDecimal.
bool allDigits(std::string_view text) {
    return !text.empty() && std::all_of(text.begin(), text.end(), isDigit);
}

std::string lowerAscii(std::string_view text) {
    std::string out(text);
    for (char& c : out) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return out;
}

// The parts of a decimal text, split so that both grammar test and
// conversion share one reading.
struct DecimalParts {
    bool negative = false;
    std::string_view whole;
    std::string_view fraction;  // empty when there is no point or comma
};

// The parts are views into `text`, so the caller's string must outlive them; tofloat keeps
// `compact` for that. "-3,25" gives negative, "3" and "25".
std::optional<DecimalParts> splitDecimal(std::string_view text) {
    DecimalParts parts;
    if (!text.empty() && (text[0] == '+' || text[0] == '-')) {
        parts.negative = text[0] == '-';
        text.remove_prefix(1);
    }
    const auto point = text.find_first_of(".,");
    parts.whole = text.substr(0, point);
    if (!allDigits(parts.whole)) return std::nullopt;
    if (point == std::string_view::npos) return parts;
    parts.fraction = text.substr(point + 1);
    // A second separator lands in the fraction and fails here, so "1,234.5" is refused.
    if (!allDigits(parts.fraction)) return std::nullopt;
    return parts;
}

}  // namespace

bool isint(std::string_view text) {
    return allDigits(withoutSpaces(text));
}

int toint(std::string_view text) {
    long long value = 0;
    for (char c : withoutSpaces(text)) {
        if (!isDigit(c)) continue;
        // Capping at every digit, not once at the end, keeps the product within long long however
        // long the text is.
        value = std::min<long long>(value * 10 + (c - '0'), INT_MAX);
    }
    return static_cast<int>(value);
}

bool isfloat(std::string_view text) {
    return splitDecimal(withoutSpaces(text)).has_value();
}

double tofloat(std::string_view text) {
    const std::string compact = withoutSpaces(text);
    const auto parts = splitDecimal(compact);
    if (!parts) return 0.0;
    // from_chars rather than strtod: the launcher's toolkit switches the C
    // locale to the user's, which could make strtod expect a comma.
    std::string plain(parts->whole);
    // from_chars knows only the point, so "3,25" is rebuilt as "3.25". The sign stays out and is
    // applied on return.
    if (!parts->fraction.empty()) {
        plain += '.';
        plain += parts->fraction;
    }
    double value = 0.0;
    const auto [end, error] = std::from_chars(plain.data(), plain.data() + plain.size(), value);
    if (error == std::errc::result_out_of_range) {
        // Only hundreds of digits get here: too large for a double, or too
        // small to be told from zero.
        const bool large = parts->whole.find_first_not_of('0') != std::string_view::npos;
        value = large ? HUGE_VAL : 0.0;
    }
    return parts->negative ? -value : value;
}

bool tobool(std::string_view text) {
    static constexpr std::array<std::string_view, 9> words = {
        "true", "1", "yes", "on", "enabled", "enable", "en", "y", "t"};
    const std::string lower = lowerAscii(text);
    return std::find(words.begin(), words.end(), lower) != words.end();
}

// Narrower than tobool: "on" and "enabled" count there but not here. Spaces are not removed, so "
// true" is no match.
bool isTrueValue(std::string_view text) {
    const std::string lower = lowerAscii(text);
    return std::find(TRUE_VALUES.begin(), TRUE_VALUES.end(), lower) != TRUE_VALUES.end();
}

NameList splitNameList(std::string_view text) {
    NameList names;
    while (true) {
        const auto cut = text.find(';');
        // Without a further ";" `cut` is npos and substr takes the rest: "a;;b" gives "a", "" and
        // "b", and an empty text gives one empty name.
        names.emplace_back(text.substr(0, cut));
        if (cut == std::string_view::npos) return names;
        text.remove_prefix(cut + 1);
    }
}

std::string imagePath(std::string_view attribute, const std::string& dir) {
    std::string relative(attribute);
    std::replace(relative.begin(), relative.end(), '\\', '/');
    if (!relative.empty() && relative[0] == '/') return relative;
    if (!dir.empty() && dir.back() == '/') return dir + relative;
    return dir + "/" + relative;
}

std::optional<Colour> parseColour(std::string_view text) {
    const QColor colour = QColor::fromString(QString::fromUtf8(text.data(), text.size()));
    if (!colour.isValid()) return std::nullopt;
    // Only red, green and blue are carried over; an alpha value in the text is dropped.
    return Colour{static_cast<Uint8>(colour.red()), static_cast<Uint8>(colour.green()),
                  static_cast<Uint8>(colour.blue())};
}

}  // namespace ostrel::skin
