#pragma once

#include <string>
#include <vector>

#include "skin/elements.h"

namespace ostrel::checker {

// One child element of the skin root, as written in the document.
struct DocumentElement {
    std::string tag;
    skin::Attributes attributes;
    int line = 0;  // 1-based

    bool has(const std::string& key) const { return attributes.count(key) > 0; }
    // The attribute's text; empty when absent.
    const std::string& attribute(const std::string& key) const;
    // How a finding names the element: tag "name", or the tag and its image.
    std::string description() const;
};

struct ParsedDocument {
    std::string error;  // why the document could not be read; empty when it could
    std::string root_tag;
    skin::Attributes root_attributes;
    std::vector<DocumentElement> elements;  // the root's children of the known kinds
};

ParsedDocument readDocument(const std::string& path);

// Why the root makes the document no skin.
std::string rootProblem(const ParsedDocument& document);

// The first required attribute that is absent or invalid, described for a
// skin author; empty when every required attribute is fine.
std::string missingRequirement(const DocumentElement& element);

}  // namespace ostrel::checker
