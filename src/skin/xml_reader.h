#pragma once

#include <libxml/tree.h>

#include <memory>
#include <optional>
#include <string>
#include <unordered_map>

// Reads an XML document as the XML rules say, with the encoding its
// declaration names, and with nothing but the document itself: entities
// declared in its internal subset are expanded (within libxml2's limits
// against blow-up), but a document that declares an external entity is
// refused, no external DTD is read and nothing is fetched from the network.
namespace ostrel::skin {

struct XmlError {
    int line = 0;    // 1-based
    int column = 0;  // 1-based; 0 when the parser did not say
    std::string message;

    // "not well-formed XML at line L, column C: message"
    std::string text() const;
};

struct XmlDocumentDeleter {
    void operator()(xmlDoc* document) const { xmlFreeDoc(document); }
};
using XmlDocument = std::unique_ptr<xmlDoc, XmlDocumentDeleter>;

struct XmlReading {
    XmlDocument document;  // null when `error` is set
    std::optional<XmlError> error;
    // The line each element's start tag opens on; libxml2 itself records
    // the line where the tag closes, which is later when its attributes
    // run over several lines.
    std::unordered_map<const xmlNode*, int> start_lines;

    int lineOf(const xmlNode* element) const;
};

// The document held in `content`, or its first error. Safe to call from
// any thread.
XmlReading readXml(const std::string& content);

}  // namespace ostrel::skin
