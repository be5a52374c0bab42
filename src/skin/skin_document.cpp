#include "skin_document.h"

#include <algorithm>
#include <array>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <set>
#include <string_view>

#include "skin.h"

namespace ostrel::skin {

namespace {

constexpr std::array<const char*, 7> ELEMENT_TAGS = {
    "background", "detail", "button", "rangebutton", "stick", "analog", "counter"};

// Checks what pugixml tolerates but a well-formed document must not have:
// more than one root element, or an attribute given twice.
class WellFormedness final : public pugi::xml_tree_walker {
public:
    bool for_each(pugi::xml_node& node) override {
        std::set<std::string_view> names;
        for (const pugi::xml_attribute& attribute : node.attributes()) {
            if (!names.insert(attribute.name()).second) return ok = false;
        }
        return true;
    }
    bool ok = true;
};

bool wellFormed(pugi::xml_document& document) {
    const auto elements = document.children();
    const auto is_element = [](const pugi::xml_node& n) { return n.type() == pugi::node_element; };
    if (std::count_if(elements.begin(), elements.end(), is_element) != 1) return false;
    WellFormedness check;
    document.traverse(check);
    return check.ok;
}

bool isRegularFile(const std::string& path) {
    std::error_code error;
    return std::filesystem::is_regular_file(path, error);
}

std::size_t elementCount(const pugi::xml_node& root) {
    std::size_t count = 0;
    for (const char* tag : ELEMENT_TAGS) {
        const auto children = root.children(tag);
        count += static_cast<std::size_t>(std::distance(children.begin(), children.end()));
    }
    return count;
}

}  // namespace

std::optional<std::string> readDocumentText(const std::string& path) {
    if (!isRegularFile(path)) return std::nullopt;
    std::ifstream file(path, std::ios::binary);
    std::string content(MAX_DOCUMENT_BYTES + 1, '\0');
    file.read(content.data(), static_cast<std::streamsize>(content.size()));
    if (file.bad()) return std::nullopt;
    content.resize(static_cast<std::size_t>(file.gcount()));
    return content;
}

bool parseDocument(const std::string& content, pugi::xml_document& document) {
    if (!document.load_buffer(content.data(), content.size())) return false;
    return wellFormed(document);
}

std::string elementCountProblem(const pugi::xml_node& root) {
    const std::size_t elements = elementCount(root);
    if (elements <= MAX_ELEMENTS) return "";
    return std::to_string(elements) + " elements, at most " + std::to_string(MAX_ELEMENTS);
}

LineIndex::LineIndex(const std::string& content) {
    for (std::size_t at = content.find('\n'); at != std::string::npos;
         at = content.find('\n', at + 1)) {
        line_ends_.push_back(at);
    }
}

int LineIndex::lineAt(std::ptrdiff_t offset) const {
    const auto from = static_cast<std::size_t>(std::max<std::ptrdiff_t>(offset, 0));
    const auto before = std::lower_bound(line_ends_.begin(), line_ends_.end(), from);
    return 1 + static_cast<int>(before - line_ends_.begin());
}

}  // namespace ostrel::skin
