#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "elements.h"

// Readers for one element's attribute map, in the grammars of grammar.h.
namespace ostrel::skin {

// The attribute's text, or nullptr when the element has no such attribute.
const std::string* findAttribute(const Attributes& attributes, const std::string& key);

// The attribute as an integer; nothing when absent or not an integer.
std::optional<int> intAttribute(const Attributes& attributes, const std::string& key);

// The attribute as a decimal; nothing when absent or not a decimal.
std::optional<double> floatAttribute(const Attributes& attributes, const std::string& key);

// The attribute's text, or `fallback` when absent.
std::string textAttribute(const Attributes& attributes, const std::string& key,
                          std::string_view fallback);

// Readers for required attributes: each sets `out` and returns true, or
// returns false and leaves `out` alone when the attribute is absent or, for
// integers, not an integer.
bool readText(const Attributes& attributes, const std::string& key, std::string& out);
bool readInt(const Attributes& attributes, const std::string& key, int& out);
bool readPosition(const Attributes& attributes, int& x, int& y);  // "x", then "y"

}  // namespace ostrel::skin
