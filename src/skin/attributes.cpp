/*
 * Looks up one element's attributes by key and turns their text into values, testing number texts
 * against the grammar before converting them. The readers differ in what a missing or ill-formed
 * text leads to. The plain ones stay silent and give nothing or a default, the optional ones
 * report a bad text as ignored, and the required ones report the element as left out and return
 * false, so that the caller can stop there.
 */
#include "attributes.h"

#include <algorithm>

#include "diagnostics.h"
#include "grammar.h"

namespace ostrel::skin {

// The pointer leads into the map itself, so it is good only while that entry exists.
const std::string* findAttribute(const Attributes& attributes, const std::string& key) {
    const auto found = attributes.find(key);
    return found == attributes.end() ? nullptr : &found->second;
}

std::optional<int> intAttribute(const Attributes& attributes, const std::string& key) {
    const std::string* text = findAttribute(attributes, key);
    // The test comes first, so that toint() sees only text that isint() has accepted.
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
    // An attribute that is present but empty gives the empty text, not the fallback.
    const std::string* text = findAttribute(attributes, key);
    return text ? *text : std::string(fallback);
}

Colour colourAttribute(const Attributes& attributes) {
    const std::string* text = findAttribute(attributes, "colour");
    // The second spelling is tried only when the first is absent: a "colour" that names no colour
    // gives black even beside a good "color".
    if (!text) text = findAttribute(attributes, "color");
    if (!text) return {};
    // A colour text that names no colour keeps the default black.
    return parseColour(*text).value_or(Colour{});
}

std::optional<int> optionalInt(const Attributes& attributes, const std::string& key,
                               const ElementReport& report) {
    const std::string* text = findAttribute(attributes, key);
    // Absence is normal for an optional attribute and is not reported.
    if (!text) return std::nullopt;
    if (isint(*text)) return toint(*text);
    report.ignore(key + "=\"" + *text +
                  "\" is no whole number (digits only, no sign), so it is ignored");
    return std::nullopt;
}

std::optional<double> optionalFloat(const Attributes& attributes, const std::string& key,
                                    const ElementReport& report) {
    const std::string* text = findAttribute(attributes, key);
    if (!text) return std::nullopt;
    if (isfloat(*text)) return tofloat(*text);
    report.ignore(key + "=\"" + *text +
                  "\" is no decimal number (digits on both sides of the point, e.g. 0.5), so "
                  "it is ignored");
    return std::nullopt;
}

bool requireText(const Attributes& attributes, const std::string& key, std::string& out,
                 const ElementReport& report) {
    const std::string* text = findAttribute(attributes, key);
    if (!text) {
        report.leaveOut("no " + key + " attribute");
        return false;
    }
    // Only presence is required: an empty text passes.
    out = *text;
    return true;
}

bool requireCoordinate(const Attributes& attributes, const std::string& key, int& out,
                       const ElementReport& report) {
    const std::string* text = findAttribute(attributes, key);
    if (!text) {
        report.leaveOut("no " + key + " attribute");
        return false;
    }
    if (!isint(*text)) {
        report.leaveOut(key + "=\"" + *text + "\" is no whole number (digits only, no sign)");
        return false;
    }
    out = std::min(toint(*text), MAX_COORDINATE);
    return true;
}

bool requirePosition(const Attributes& attributes, int& x, int& y, const ElementReport& report) {
    // A failure at "x" ends the reading, so at most one reason is reported. When only "y" fails, x
    // has already been set.
    return requireCoordinate(attributes, "x", x, report) &&
           requireCoordinate(attributes, "y", y, report);
}

}  // namespace ostrel::skin
