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

// "colour", else "color"; black when absent or naming no colour.
Colour colourAttribute(const Attributes& attributes);

// Optional attributes: nothing when absent; a text outside the grammar is
// reported as ignored and also gives nothing.
std::optional<int> optionalInt(const Attributes& attributes, const std::string& key,
                               const ElementReport& report);
std::optional<double> optionalFloat(const Attributes& attributes, const std::string& key,
                                    const ElementReport& report);

// Readers for required attributes: each sets `out` and returns true, or
// reports to `report` why the element is left out, returns false and leaves
// `out` alone.
bool requireText(const Attributes& attributes, const std::string& key, std::string& out,
                 const ElementReport& report);
// A whole number; over MAX_COORDINATE it is read as MAX_COORDINATE.
bool requireCoordinate(const Attributes& attributes, const std::string& key, int& out,
                       const ElementReport& report);
bool requirePosition(const Attributes& attributes, int& x, int& y,
                     const ElementReport& report);  // "x", then "y"

}  // namespace ostrel::skin
