#pragma once

#include <optional>
#include <string>

// The loader is lenient with skin.xml, so that skins made for it keep
// working; authors still learn where their document breaks the XML rules
// from a conforming parser.
namespace ostrel::checker {

struct XmlError {
    int line = 0;    // 1-based
    int column = 0;  // 1-based; 0 when the parser did not say
    std::string message;
};

// The first well-formedness error of `content`, or nothing when it is a
// well-formed XML document. Entities are never expanded and nothing is
// fetched from the network.
std::optional<XmlError> firstXmlError(const std::string& content);

}  // namespace ostrel::checker
