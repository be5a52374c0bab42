#pragma once

#include <cstddef>
#include <optional>
#include <pugixml.hpp>
#include <string>
#include <vector>

// Reading skin.xml as the loader does: leniently, so that skins made for it
// keep loading, but never from anything other than a regular file and
// never more of it than a skin may hold.
namespace ostrel::skin {

// The first MAX_DOCUMENT_BYTES + 1 bytes of the file; nothing when `path` is
// no regular file (a FIFO would block, a device never end) or cannot be read.
std::optional<std::string> readDocumentText(const std::string& path);

// Parses `content` into `document`; false when pugixml refuses it, or it
// has other than one root element or an attribute given twice.
bool parseDocument(const std::string& content, pugi::xml_document& document);

// Why the root holds more elements than MAX_ELEMENTS; empty when it does not.
std::string elementCountProblem(const pugi::xml_node& root);

// Line numbers of byte offsets, from one pass over the document.
class LineIndex final {
public:
    explicit LineIndex(const std::string& content);
    int lineAt(std::ptrdiff_t offset) const;  // 1-based

private:
    std::vector<std::size_t> line_ends_;
};

}  // namespace ostrel::skin
