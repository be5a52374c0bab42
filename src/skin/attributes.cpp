#include "attributes.h"

#include "grammar.h"

namespace ostrel::skin {

const std::string* findAttribute(const Attributes& attributes, const std::string& key) {
    const auto found = attributes.find(key);
    return found == attributes.end() ? nullptr : &found->second;
}

std::optional<int> intAttribute(const Attributes& attributes, const std::string& key) {
    const std::string* text = findAttribute(attributes, key);
    if (!text || !isint(*text)) return std::nullopt;
    return toint(*text);
}

std::optional<double> floatAttribute(const Attributes& attributes, const std::string& key) {
    const std::string* text = findAttribute(attributes, key);
    if (!text || !isfloat(*text)) return std::nullopt;
    return tofloat(*text);
}

std::string textAttribute(const Attributes& attributes, const std::string& key,
                          std::string_view fallback) {
    const std::string* text = findAttribute(attributes, key);
    return text ? *text : std::string(fallback);
}

bool readText(const Attributes& attributes, const std::string& key, std::string& out) {
    const std::string* text = findAttribute(attributes, key);
    if (!text) return false;
    out = *text;
    return true;
}

bool readInt(const Attributes& attributes, const std::string& key, int& out) {
    const auto value = intAttribute(attributes, key);
    if (!value) return false;
    out = *value;
    return true;
}

bool readPosition(const Attributes& attributes, int& x, int& y) {
    return readInt(attributes, "x", x) && readInt(attributes, "y", y);
}

}  // namespace ostrel::skin
