#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <vector>

#include "common/result.h"
#include "elements.h"

// Reading skin.xml as the loader does: as a conforming XML document, but
// never from anything other than a regular file and never more of it than
// a skin may hold.
namespace ostrel::skin {

// The first MAX_DOCUMENT_BYTES + 1 bytes of the file; nothing when `path` is
// no regular file (a FIFO would block, a device never end) or cannot be read.
std::optional<std::string> readDocumentText(const std::string& path);

// One element as the loader reads it. Names keep their namespace prefix.
struct DocumentElement {
    std::string tag;
    int line = 0;  // 1-based, where its start tag opens
    Attributes attributes;
};

// What the loader reads of a skin.xml: the root element and, in document
// order, those of its child elements whose tag names an element of a skin.
struct SkinDocument {
    DocumentElement root;
    std::vector<DocumentElement> elements;
    // How many such elements the root holds; only the first MAX_ELEMENTS
    // are kept in `elements`.
    std::size_t element_count = 0;

    // Why the root holds more elements than MAX_ELEMENTS; empty when it does not.
    std::string elementCountProblem() const;
};

// The document, or why there is none, with its line and column.
common::Result<SkinDocument> parseDocument(const std::string& content);

}  // namespace ostrel::skin
