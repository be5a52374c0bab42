#include "skin.h"

#include <algorithm>
#include <filesystem>
#include <optional>
#include <pugixml.hpp>
#include <set>

#include "attributes.h"
#include "common/console.h"
#include "font_lookup.h"
#include "image_loader.h"

namespace ostrel::skin {

namespace fs = std::filesystem;

namespace {

constexpr size_t REL_DIR_SHOWN = 45;

// Absolute, with "." and ".." parts and repeated slashes removed; symbolic
// links are left as they are.
std::string normalisedAbsolute(const std::string& path) {
    std::error_code error;
    fs::path absolute = fs::absolute(path.empty() ? fs::path(".") : fs::path(path), error);
    if (error) absolute = path;
    std::string text = absolute.lexically_normal().string();
    while (text.size() > 1 && text.back() == '/') text.pop_back();
    return text;
}

// The last `count` characters of UTF-8 text, never cutting a character.
std::string lastCharacters(const std::string& text, size_t count) {
    size_t start = text.size();
    for (size_t seen = 0; start > 0 && seen < count;) {
        --start;
        const auto byte = static_cast<unsigned char>(text[start]);
        if ((byte & 0xC0) != 0x80) ++seen;
    }
    return text.substr(start);
}

size_t characterCount(const std::string& text) {
    return static_cast<size_t>(std::count_if(text.begin(), text.end(), [](char c) {
        return (static_cast<unsigned char>(c) & 0xC0) != 0x80;
    }));
}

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
    return fs::is_regular_file(path, error);
}

// Reading anything but a regular file could block (a FIFO) or never end (a
// device), so only regular files are parsed.
bool parseDocument(const std::string& path, pugi::xml_document& document) {
    if (!isRegularFile(path)) return false;
    if (!document.load_file(path.c_str())) return false;
    return wellFormed(document);
}

Attributes attributesOf(const pugi::xml_node& node) {
    Attributes attributes;
    for (const pugi::xml_attribute& attribute : node.attributes()) {
        attributes.emplace(attribute.name(), attribute.value());
    }
    return attributes;
}

// The raw image text joined to the skin directory, backslashes turned into
// slashes only afterwards and in the whole path.
std::string joinedImagePath(const std::string& dir, const std::string& image) {
    std::string joined = !image.empty() && image[0] == '/' ? image : dir + "/" + image;
    std::replace(joined.begin(), joined.end(), '\\', '/');
    return joined;
}

void loadBackgrounds(const pugi::xml_node& root, const std::string& dir,
                     std::vector<Background>& backgrounds) {
    for (const pugi::xml_node& child : root.children("background")) {
        const Attributes attributes = attributesOf(child);
        const std::string* name = findAttribute(attributes, "name");
        const std::string* image = findAttribute(attributes, "image");
        if (!name || !image) continue;
        if (!imageFileExists(joinedImagePath(dir, *image))) continue;
        Background background(attributes, dir);
        if (background.success) backgrounds.push_back(std::move(background));
    }
}

template <class Element, class... Extra>
void loadElements(const pugi::xml_node& root, const char* tag, const std::string& dir,
                  std::vector<Element>& list, Extra&... extra) {
    for (const pugi::xml_node& child : root.children(tag)) {
        Element element(attributesOf(child), dir, extra...);
        if (element.success) list.push_back(std::move(element));
    }
}

struct RootAttributes {
    std::string name;
    common::Console console;
    std::string author;
};

// The root's own attributes; nothing when the root is not a usable skin.
std::optional<RootAttributes> readRoot(const pugi::xml_node& root) {
    if (std::string_view(root.name()) != "skin") return std::nullopt;
    const Attributes attributes = attributesOf(root);
    const std::string* name = findAttribute(attributes, "name");
    if (!name) return std::nullopt;
    const std::string* type = findAttribute(attributes, "type");
    const auto console = type ? common::consoleNamed(*type) : std::nullopt;
    if (!console) return std::nullopt;
    return RootAttributes{*name, *console, textAttribute(attributes, "author", "")};
}

}  // namespace

std::string relativeSkinDir(const std::string& dir, const std::string& program_dir) {
    const std::string skins_dir = normalisedAbsolute(program_dir + "/skins");
    std::string relative = dir.starts_with(skins_dir) ? dir.substr(skins_dir.size()) : dir;
    relative.erase(0, relative.find_first_not_of("/\\"));
    if (characterCount(relative) <= REL_DIR_SHOWN) return relative;
    return "..." + lastCharacters(relative, REL_DIR_SHOWN);
}

Skin::Skin(const std::string& path, const std::string& program_dir)
    : Skin(path, program_dir, *std::make_unique<FontCache>()) {}

Skin::Skin(const std::string& path, const std::string& program_dir, FontCache& fonts) {
    pugi::xml_document document;
    if (!parseDocument(path, document)) {
        common::printLine("Warning - Unable to parse XML: " + path);
        return;
    }
    dir = normalisedAbsolute(fs::path(path).parent_path().string());
    rel_dir = relativeSkinDir(dir, program_dir);
    const pugi::xml_node root = document.document_element();
    const auto root_attributes = readRoot(root);
    if (!root_attributes) return;
    name = root_attributes->name;
    console = root_attributes->console;
    author = root_attributes->author;
    // Kind by kind, so warnings come in this order rather than document order.
    loadBackgrounds(root, dir, backgrounds);
    loadElements(root, "detail", dir, details);
    loadElements(root, "button", dir, buttons);
    loadElements(root, "rangebutton", dir, rangebuttons);
    loadElements(root, "stick", dir, sticks);
    loadElements(root, "analog", dir, analogs);
    loadElements(root, "counter", dir, counters, fonts);
    success = true;
}

}  // namespace ostrel::skin
