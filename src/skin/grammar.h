#pragma once

#include <array>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "elements.h"

// The value grammars of skin.xml attributes.
namespace ostrel::skin {

// Unsigned decimal digits after every space character is removed.
bool isint(std::string_view text);
int toint(std::string_view text);  // only for texts that pass isint; saturates at INT_MAX

// Optional sign, digits, optional point or comma and digits; spaces removed.
bool isfloat(std::string_view text);
double tofloat(std::string_view text);  // only for texts that pass isfloat

bool tobool(std::string_view text);  // the antialias word list
inline constexpr std::array<std::string_view, 3> TRUE_VALUES = {"true", "1", "yes"};
bool isTrueValue(std::string_view text);  // lower-cased text is one of TRUE_VALUES

// Splits at every ";" with no trimming; empty parts are names too.
NameList splitNameList(std::string_view text);

// Backslashes become slashes; the result joined to `dir` unless absolute.
std::string imagePath(std::string_view attribute, const std::string& dir);

// "#rrggbb" or a colour name; nothing when the text is not a colour.
std::optional<Colour> parseColour(std::string_view text);

}  // namespace ostrel::skin
