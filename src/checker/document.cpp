/*
 * Reads a skin document straight from its XML and puts into words why it is no skin or why an
 * element is unusable. readDocument either sets the error or fills in the root and those children
 * whose tag is known, each with its line in the file. rootProblem and missingRequirement then work
 * on that result, and both stop at the first fault they meet, so the order of their tests decides
 * what the author is told.
 */
#include "document.h"

#include <pugixml.hpp>

#include <algorithm>
#include <array>
#include <fstream>
#include <iterator>

#include "skin/grammar.h"

namespace ostrel::checker {

namespace {

constexpr std::array<const char*, 7> ELEMENT_TAGS = {
    "background", "detail", "button", "rangebutton", "stick", "analog", "counter"};

int lineAt(const std::string& content, std::ptrdiff_t offset) {
    const auto end = content.begin() + std::clamp<std::ptrdiff_t>(offset, 0, content.size());
    return 1 + static_cast<int>(std::count(content.begin(), end, '\n'));
}

skin::Attributes attributesOf(const pugi::xml_node& node) {
    skin::Attributes attributes;
    for (const auto& attribute : node.attributes()) {
        attributes.emplace(attribute.name(), attribute.value());
    }
    return attributes;
}

bool isElementTag(const char* tag) {
    // Compared through string_view, because == on two char pointers would compare addresses and
    // not text.
    return std::any_of(ELEMENT_TAGS.begin(), ELEMENT_TAGS.end(),
                       [&](const char* known) { return std::string_view(known) == tag; });
}

// Attribute rules in the order the loader tests them: which must be present,
// and which must be whole numbers.
struct Requirement {
    const char* attribute;
    bool integer;
};

// The order of a list decides which fault is reported. Detail, button, rangebutton and analog
// share the last list; the direction of an analog is tested separately in missingRequirement.
std::vector<Requirement> requirementsOf(const std::string& tag) {
    if (tag == "background") return {{"name", false}, {"image", false}};
    if (tag == "counter") return {{"name", false}, {"x", true}, {"y", true}};
    if (tag == "stick") {
        return {{"image", false}, {"xname", false}, {"yname", false}, {"x", true},
                {"y", true},      {"xrange", true}, {"yrange", true}};
    }
    return {{"image", false}, {"name", false}, {"x", true}, {"y", true}};
}

}  // namespace

const std::string& DocumentElement::attribute(const std::string& key) const {
    // Static, so that the reference returned for an absent attribute stays valid after the call.
    static const std::string none;
    const auto found = attributes.find(key);
    return found == attributes.end() ? none : found->second;
}

std::string DocumentElement::description() const {
    // One name is enough: a stick with just xname "lstick_x" is described as stick "lstick_x/",
    // which shows the author the gap.
    if (tag == "stick" && (has("xname") || has("yname"))) {
        return tag + " \"" + attribute("xname") + "/" + attribute("yname") + "\"";
    }
    if (has("name")) return tag + " \"" + attribute("name") + "\"";
    if (has("image")) return tag + " with image \"" + attribute("image") + "\"";
    return tag;
}

ParsedDocument readDocument(const std::string& path) {
    ParsedDocument document;
    // Binary mode keeps the bytes as they are on disk, so the parser's offsets and the newlines
    // counted by lineAt refer to the same text.
    std::ifstream file(path, std::ios::binary);
    const std::string content((std::istreambuf_iterator<char>(file)),
                              std::istreambuf_iterator<char>());
    // A file that could not be opened has its fail bit set without the end-of-file bit and stops
    // here. An empty file passes and is turned down by the parser instead.
    if (!file.good() && !file.eof()) {
        document.error = "cannot be read";
        return document;
    }
    pugi::xml_document xml;
    const pugi::xml_parse_result result = xml.load_buffer(content.data(), content.size());
    if (!result) {
        document.error = std::string("not well-formed XML at line ") +
                         std::to_string(lineAt(content, result.offset)) + ": " +
                         result.description();
        return document;
    }
    const pugi::xml_node root = xml.document_element();
    document.root_tag = root.name();
    document.root_attributes = attributesOf(root);
    for (const auto& child : root.children()) {
        if (child.type() != pugi::node_element || !isElementTag(child.name())) continue;
        // The offset counts from the start of the buffer that was parsed, so lineAt has to be
        // given that same content.
        document.elements.push_back(
            {child.name(), attributesOf(child), lineAt(content, child.offset_debug())});
    }
    return document;
}

// There is no answer for a good root: when tag, name and type are all there, the type is blamed
// whatever it says. Call it only for a document already known to be no skin.
std::string rootProblem(const ParsedDocument& document) {
    if (document.root_tag != "skin") {
        return "the root element is <" + document.root_tag + ">, not <skin>; not a skin";
    }
    const auto& root = document.root_attributes;
    if (!root.count("name")) return "the skin has no name; not a skin";
    const auto type = root.find("type");
    if (type == root.end()) return "the skin has no type; not a skin";
    return "type \"" + type->second +
           "\" is none of nes, snes, n64, gamecube (lower case); not a skin";
}

std::string missingRequirement(const DocumentElement& element) {
    for (const auto& requirement : requirementsOf(element.tag)) {
        if (!element.has(requirement.attribute)) {
            return std::string("no ") + requirement.attribute + " attribute";
        }
        // An absent attribute has returned above, so the text tested here was really written in
        // the document.
        if (requirement.integer && !skin::isint(element.attribute(requirement.attribute))) {
            return std::string(requirement.attribute) + "=\"" +
                   element.attribute(requirement.attribute) +
                   "\" is no whole number (digits only, no sign)";
        }
    }
    // An absent direction reads as empty text, so it ends in the same message as a wrong one.
    if (element.tag == "analog") {
        const std::string& direction = element.attribute("direction");
        if (direction != "left" && direction != "right" && direction != "up" &&
            direction != "down") {
            return "direction=\"" + direction + "\" is none of left, right, up, down";
        }
    }
    return "";
}

}  // namespace ostrel::checker
