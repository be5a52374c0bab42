/*
 * Turns the bytes of a skin's XML file into plain strings and line numbers. Reading and parsing
 * are separate steps: one function returns the raw bytes, capped, and the other takes text and
 * hands it to the XML reader. From the parsed tree, the root and its direct children with a known
 * tag are copied out, so the result holds no pointer into the tree. Having too many elements
 * doesn't fail the parse; it is a problem the caller has to ask for.
 */
#include "skin_document.h"

#include <algorithm>
#include <array>
#include <filesystem>
#include <fstream>
#include <string_view>

#include "common/utf8_path.h"
#include "skin.h"
#include "xml_reader.h"

namespace ostrel::skin {

namespace {

constexpr std::array<std::string_view, 10> ELEMENT_TAGS = {
    "background", "detail",  "button",  "rangebutton", "stick",
    "analog",     "counter", "history", "readout",     "trail"};

bool isRegularFile(const std::string& path) {
    // With an error code passed in, a missing or unreachable path gives false instead of an
    // exception.
    std::error_code error;
    return std::filesystem::is_regular_file(path, error);
}

std::string text(const xmlChar* characters) {
    return characters ? reinterpret_cast<const char*>(characters) : "";
}

std::string qualifiedName(const xmlChar* name, const xmlNs* name_space) {
    if (!name_space || !name_space->prefix) return text(name);
    return text(name_space->prefix) + ":" + text(name);
}

std::string valueOf(const xmlAttr& attribute) {
    // libxml2 allocates this string, so it is copied and then freed here. It can be null for an
    // empty attribute, which text() turns into "".
    xmlChar* value = xmlNodeListGetString(attribute.doc, attribute.children, 1);
    std::string out = text(value);
    xmlFree(value);
    return out;
}

DocumentElement elementOf(const xmlNode& node, const XmlReading& reading) {
    DocumentElement element{qualifiedName(node.name, node.ns), reading.lineOf(&node), {}};
    for (const xmlAttr* attribute = node.properties; attribute; attribute = attribute->next) {
        element.attributes.emplace(qualifiedName(attribute->name, attribute->ns),
                                   valueOf(*attribute));
    }
    return element;
}

bool isSkinElement(const xmlNode& node) {
    if (node.type != XML_ELEMENT_NODE) return false;
    // The prefix is part of the comparison, so "x:button" does not match "button".
    const std::string tag = qualifiedName(node.name, node.ns);
    return std::find(ELEMENT_TAGS.begin(), ELEMENT_TAGS.end(), tag) != ELEMENT_TAGS.end();
}

SkinDocument skinDocumentOf(const xmlNode& root, const XmlReading& reading) {
    SkinDocument document{elementOf(root, reading), {}, 0};
    for (const xmlNode* child = root.children; child; child = child->next) {
        if (!isSkinElement(*child)) continue;
        // Counting goes on past the limit, so that elementCountProblem() can name the real total.
        if (++document.element_count <= MAX_ELEMENTS) {
            document.elements.push_back(elementOf(*child, reading));
        }
    }
    return document;
}

}  // namespace

std::optional<std::string> readDocumentText(const std::string& path) {
    if (!isRegularFile(path)) return std::nullopt;
    std::ifstream file(common::utf8Path(path), std::ios::binary);
    // Read in pieces up to one byte past the limit, which is enough to tell
    // a document too long: a buffer of the limit's size, filled with zeros
    // for every skin, cost more than the rest of loading a small skin.
    std::string content;
    std::array<char, 16 * 1024> piece{};
    while (content.size() <= MAX_DOCUMENT_BYTES) {
        file.read(piece.data(), static_cast<std::streamsize>(piece.size()));
        // A short last read sets the stream's fail state but still delivers bytes, so they are
        // appended before the state is tested.
        content.append(piece.data(), static_cast<std::size_t>(file.gcount()));
        if (!file) break;
    }
    if (file.bad()) return std::nullopt;
    // The last piece may overshoot the limit by more than one byte.
    if (content.size() > MAX_DOCUMENT_BYTES + 1) content.resize(MAX_DOCUMENT_BYTES + 1);
    return content;
}

std::string SkinDocument::elementCountProblem() const {
    if (element_count <= MAX_ELEMENTS) return "";
    return std::to_string(element_count) + " elements, at most " + std::to_string(MAX_ELEMENTS);
}

common::Result<SkinDocument> parseDocument(const std::string& content) {
    const XmlReading reading = readXml(content);
    if (reading.error) return {.error = reading.error->text()};
    // The tree belongs to `reading`, so this pointer is good only while that lives.
    const xmlNode* root = xmlDocGetRootElement(reading.document.get());
    if (!root) return {.error = "not well-formed XML: the document has no root element"};
    return common::success(skinDocumentOf(*root, reading));
}

}  // namespace ostrel::skin
