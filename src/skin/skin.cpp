/*
 * Turns a skin.xml into a loaded Skin. The constructors differ only in where fonts, diagnostics,
 * the PNG decoder and the console table come from, and all end in load. It reads the text, bounds
 * its size, parses it, bounds the element count and checks the root, and a failure at any of these
 * steps reports and returns with success still false. After that the elements are built one kind
 * at a time, and a bad element is left out without failing the skin.
 */
#include "skin.h"

#include <algorithm>
#include <filesystem>
#include <optional>

#include "attributes.h"
#include "common/console.h"
#include "diagnostics.h"
#include "font_lookup.h"
#include "image_limits.h"
#include "image_loader.h"
#include "skin_document.h"

namespace ostrel::skin {

namespace fs = std::filesystem;

namespace {

constexpr size_t REL_DIR_SHOWN = 45;

// Absolute, with "." and ".." parts and repeated slashes removed; symbolic
// links are left as they are.
std::string normalisedAbsolute(const std::string& path) {
    // The error_code overload does not throw; on failure the path is normalised as it was given.
    // An empty path means the current directory.
    std::error_code error;
    fs::path absolute = fs::absolute(path.empty() ? fs::path(".") : fs::path(path), error);
    if (error) absolute = path;
    // Normalising keeps a trailing slash, so the loop below removes it, but leaves the root "/"
    // alone. "/a/./b/../c/" becomes "/a/c/" and then "/a/c".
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
        // Bytes of the form 10xxxxxx continue a character, so only a first byte is counted and the
        // walk can stop only there or at the start of the text. For "aé" and a count of 1 it
        // passes the second byte of "é", counts its first and returns "é".
        if ((byte & 0xC0) != 0x80) ++seen;
    }
    return text.substr(start);
}

// Counts by the same rule as lastCharacters, so that the two agree on what a character is.
size_t characterCount(const std::string& text) {
    return static_cast<size_t>(std::count_if(text.begin(), text.end(), [](char c) {
        return (static_cast<unsigned char>(c) & 0xC0) != 0x80;
    }));
}

// A stick or trail is known by its pair of axes, and a missing one leaves its side empty, as in
// "lx/". With neither axis it is labelled by name and image like the other elements.
std::string labelOf(const std::string& tag, const Attributes& attributes) {
    const std::string* xname = findAttribute(attributes, "xname");
    const std::string* yname = findAttribute(attributes, "yname");
    if ((tag == "stick" || tag == "trail") && (xname || yname)) {
        const std::string names = (xname ? *xname : "") + "/" + (yname ? *yname : "");
        return elementLabel(tag, &names, nullptr);
    }
    return elementLabel(tag, findAttribute(attributes, "name"), findAttribute(attributes, "image"));
}

// The raw image text joined to the skin directory, backslashes turned into
// slashes only afterwards and in the whole path.
std::string joinedImagePath(const std::string& dir, const std::string& image) {
    // Only a forward slash makes the image absolute here. With the directory "/s", the image
    // "\a.png" is still joined and ends as "/s//a.png"; replacing backslashes first would make it
    // "/a.png".
    std::string joined = !image.empty() && image[0] == '/' ? image : dir + "/" + image;
    std::replace(joined.begin(), joined.end(), '\\', '/');
    return joined;
}

// What every element of one document is loaded with.
struct LoadContext {
    // These are references to load's arguments and the skin's own dir, so a context must not
    // outlive the load.
    const std::string& path;
    const std::string& dir;
    const DiagnosticSink& diagnostics;
    ImageBudget& images;

    ElementReport reportFor(const DocumentElement& element) const {
        return ElementReport(diagnostics, path, element.line,
                             labelOf(element.tag, element.attributes));
    }
};

// A background whose image is not there under its raw joined path is left
// out before construction, without a warning.
bool passesBackgroundPrecheck(const Attributes& attributes, const std::string& dir,
                              const ElementReport& report) {
    const std::string* name = findAttribute(attributes, "name");
    const std::string* image = findAttribute(attributes, "image");
    if (!name || !image) {
        // When both attributes are missing, the name is the one reported.
        report.leaveOut(std::string("no ") + (name ? "image" : "name") + " attribute");
        return false;
    }
    if (imageFileExists(joinedImagePath(dir, *image))) return true;
    report.leaveOut("its image is missing or cannot be loaded");
    return false;
}

// Kept apart from loadElements because a background must pass the precheck before it is
// constructed. Backgrounds stay in document order.
void loadBackgrounds(const SkinDocument& document, const LoadContext& context,
                     std::vector<Background>& backgrounds) {
    for (const DocumentElement& child : document.elements) {
        if (child.tag != "background") continue;
        const ElementReport report = context.reportFor(child);
        if (!passesBackgroundPrecheck(child.attributes, context.dir, report)) continue;
        Background background(child.attributes, context.dir, context.images, report);
        background.line = report.line();
        if (background.success) backgrounds.push_back(std::move(background));
    }
}

// The extra arguments go to the element's constructor between the directory and the report: the
// image budget for kinds with pictures, the font cache for kinds with text, nothing for trails.
// They are passed by reference, so all elements share one budget and one cache. A new element type
// needs that constructor shape, a line and a success flag.
template <class Element, class... Extra>
void loadElements(const SkinDocument& document, std::string_view tag, const LoadContext& context,
                  std::vector<Element>& list, Extra&... extra) {
    for (const DocumentElement& child : document.elements) {
        if (child.tag != tag) continue;
        const ElementReport report = context.reportFor(child);
        Element element(child.attributes, context.dir, extra..., report);
        element.line = report.line();
        if (element.success) list.push_back(std::move(element));
    }
}

// The console points into the table that was searched, not to a copy.
struct RootAttributes {
    std::string name;
    const common::ConsoleInfo* console = nullptr;
    std::string author;
};

// Joins the names with ", " for the message about an unknown type.
std::string consoleNames(std::span<const common::ConsoleInfo> consoles) {
    std::string names;
    for (const common::ConsoleInfo& info : consoles) {
        names += (names.empty() ? "" : ", ") + std::string(info.name);
    }
    return names;
}

// The root's own attributes, or why the root makes the document no skin.
common::Result<RootAttributes> readRoot(const DocumentElement& root,
                                        std::span<const common::ConsoleInfo> consoles) {
    // The checks run in the order tag, name, type, console, and the first that fails gives the
    // error. The author is optional and defaults to empty text.
    const Attributes& attributes = root.attributes;
    if (root.tag != "skin") {
        return {.error = "the root element is <" + root.tag + ">, not <skin>; not a skin"};
    }
    const std::string* name = findAttribute(attributes, "name");
    if (!name) return {.error = "the skin has no name; not a skin"};
    const std::string* type = findAttribute(attributes, "type");
    if (!type) return {.error = "the skin has no type; not a skin"};
    const common::ConsoleInfo* console = common::consoleNamed(*type, consoles);
    if (!console) {
        return {.error = "type \"" + *type + "\" is none of " + consoleNames(consoles) +
                         " (lower case); not a skin"};
    }
    return common::success(RootAttributes{*name, console, textAttribute(attributes, "author", "")});
}

}  // namespace

// Expects `dir` already normalised, as load passes it, because the skins directory is compared as
// text. With the program in "/p", "/p/skins/pads/one" gives "pads/one", and the skins directory
// itself gives an empty string. A directory outside the tree only loses its leading slashes.
std::string relativeSkinDir(const std::string& dir, const std::string& program_dir) {
    const std::string skins_dir = normalisedAbsolute(program_dir + "/skins");
    std::string relative = dir.starts_with(skins_dir) ? dir.substr(skins_dir.size()) : dir;
    relative.erase(0, relative.find_first_not_of("/\\"));
    // Exactly 45 characters are shown whole; 46 become "..." and the last 45, which is 48 in all.
    if (characterCount(relative) <= REL_DIR_SHOWN) return relative;
    return "..." + lastCharacters(relative, REL_DIR_SHOWN);
}

// The font cache and the image budget live only as long as the load. This is the one constructor
// that passes on a console table of the caller's.
Skin::Skin(const std::string& path, const std::string& program_dir, const common::Output& output,
           std::span<const common::ConsoleInfo> consoles) {
    FontCache fonts;
    ImageBudget images;
    load(path, program_dir, fonts, printWarnings(output), images, consoles);
}

// The font cache is the caller's and can serve many skins, while each skin starts with a budget of
// its own.
Skin::Skin(const std::string& path, const std::string& program_dir, FontCache& fonts,
           const DiagnosticSink& diagnostics) {
    ImageBudget images;
    load(path, program_dir, fonts, diagnostics, images);
}

// The decoder reaches the elements inside the image budget, so their constructors need no extra
// argument for it.
Skin::Skin(const std::string& path, const std::string& program_dir, FontCache& fonts,
           const DiagnosticSink& diagnostics, const PngDecoder& decoder) {
    ImageBudget images(decoder);
    load(path, program_dir, fonts, diagnostics, images);
}

void Skin::load(const std::string& path, const std::string& program_dir, FontCache& fonts,
                const DiagnosticSink& diagnostics, ImageBudget& images,
                std::span<const common::ConsoleInfo> consoles) {
    const ElementReport document_report(diagnostics, path, 0, "");
    const std::optional<std::string> content = readDocumentText(path);
    // Text of exactly MAX_DOCUMENT_BYTES is still accepted. The check comes before parsing, so the
    // parser never gets a larger document.
    if (content && content->size() > MAX_DOCUMENT_BYTES) {
        document_report.warn("Warning - Skin too large: " + path + " (more than " +
                             std::to_string(MAX_DOCUMENT_BYTES) + " bytes)");
        return;
    }
    if (!content) {
        document_report.warn("Warning - Unable to parse XML: " + path);
        return;
    }
    const common::Result<SkinDocument> parsed = parseDocument(*content);
    if (!parsed.ok()) {
        // Two warnings: the first names the file, the second gives the parser's reason.
        document_report.warn("Warning - Unable to parse XML: " + path);
        document_report.warn(parsed.error);
        return;
    }
    const SkinDocument& document = parsed.value;
    // Checked before any element is built, so a refused skin opens no images or fonts.
    if (const std::string problem = document.elementCountProblem(); !problem.empty()) {
        document_report.warn("Warning - Skin too large: " + path + " (" + problem + ")");
        return;
    }
    // Set before the root is checked, so both directories are filled in even when the root is
    // refused. A bare file name has an empty parent, which becomes the current directory.
    dir = normalisedAbsolute(fs::path(path).parent_path().string());
    rel_dir = relativeSkinDir(dir, program_dir);
    const common::Result<RootAttributes> root = readRoot(document.root, consoles);
    if (!root.ok()) {
        document_report.leaveOut(root.error);
        return;
    }
    name = root.value.name;
    console = root.value.console->console;
    // Points into the caller's table, which is why that table has to outlive the skin.
    console_entry_ = root.value.console;
    author = root.value.author;
    const LoadContext context{path, dir, diagnostics, images};
    // Kind by kind, so warnings come in this order rather than document order.
    loadBackgrounds(document, context, backgrounds);
    loadElements(document, "detail", context, details, images);
    loadElements(document, "button", context, buttons, images);
    loadElements(document, "rangebutton", context, rangebuttons, images);
    loadElements(document, "stick", context, sticks, images);
    loadElements(document, "analog", context, analogs, images);
    loadElements(document, "counter", context, counters, fonts);
    loadElements(document, "history", context, histories, fonts);
    loadElements(document, "readout", context, readouts, fonts);
    // A trail uses neither pictures nor text, so it gets no extra argument.
    loadElements(document, "trail", context, trails);
    // Reached even when elements were left out, so a loaded skin may have empty lists, backgrounds
    // included.
    success = true;
}

}  // namespace ostrel::skin
