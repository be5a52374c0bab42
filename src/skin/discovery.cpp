/*
 * Walks directory trees for skin files and loads each one found. findFiles does the walk with an
 * explicit stack instead of recursion, and loadSkin sorts each result into the loaded skins or the
 * failed ones. The discoverSkinsIn overloads repeat this for several roots and mark each skin with
 * its folder. Failures are appended to the caller's list, which is never cleared here, so one list
 * can gather them across roots.
 */
#include "discovery.h"

#include <filesystem>

#include "diagnostics.h"
#include "font_lookup.h"

namespace ostrel::skin {

namespace fs = std::filesystem;

namespace {

constexpr const char* SKIN_FILE = "skin.xml";

// One directory's entries in the order the file system lists them: files
// (anything that is not a directory once links are followed) and the
// subdirectories to walk, which excludes links to directories.
struct DirectoryListing {
    std::vector<fs::path> files;
    std::vector<fs::path> subdirectories;
};

DirectoryListing listDirectory(const fs::path& directory) {
    DirectoryListing listing;
    // The error_code overloads report failures here instead of throwing, so one bad directory does
    // not end the whole walk.
    std::error_code error;
    fs::directory_iterator entries(directory, error);
    // An unreadable directory, or one that fails while being read, is skipped.
    for (; !error && entries != fs::directory_iterator(); entries.increment(error)) {
        const fs::directory_entry& entry = *entries;
        std::error_code kind_error;
        // is_directory follows links, so a link to a directory passes this test and is then
        // dropped by the is_symlink test below. Descending into such links could loop forever if
        // one pointed to its own parent. A dangling link is not a directory and is listed as a
        // file.
        if (!entry.is_directory(kind_error)) {
            listing.files.push_back(entry.path());
        } else if (!entry.is_symlink(kind_error)) {
            listing.subdirectories.push_back(entry.path());
        }
    }
    // A failure partway through also discards the entries already read, so a directory counts
    // completely or not at all.
    if (error) return {};
    return listing;
}

void loadSkin(const std::string& path, const std::string& program_dir, FontCache& fonts,
              const common::Output& output, std::vector<std::unique_ptr<Skin>>& skins,
              std::vector<FailedSkin>& failed) {
    const DiagnosticSink print = printWarnings(output);
    std::vector<std::string> messages;
    // The sink refers to the locals `print` and `messages`, so it may only be called while this
    // function runs.
    auto skin = std::make_unique<Skin>(path, program_dir, fonts, [&](const Diagnostic& diagnostic) {
        print(diagnostic);
        // Ignored values do not stop a skin from loading, so they are kept out of the reasons for
        // a failure.
        if (diagnostic.kind != Diagnostic::Kind::ignored) {
            messages.push_back(diagnosticText(diagnostic));
        }
    });
    if (!skin->success) {
        output.debug("Unsupported or invalid skin: " + path);
        // The collected messages are kept only for a failed skin; for a loaded one they are
        // dropped on return.
        failed.push_back({path, std::move(messages)});
        return;
    }
    output.debug("Loaded skin: " + path);
    skins.push_back(std::move(skin));
}

}  // namespace

std::vector<std::string> findSkinFiles(const std::string& skins_dir) {
    return findFiles(skins_dir, [](const std::string& name) { return name == SKIN_FILE; });
}

std::vector<std::string> findFiles(const std::string& skins_dir, const FileNameFilter& wanted) {
    std::vector<std::string> found;
    // Directories still to walk, the next one last: each subdirectory is
    // walked completely before its next sibling.
    std::vector<fs::path> pending{fs::path(skins_dir)};
    while (!pending.empty()) {
        // The path is moved out before pop_back destroys its slot.
        const fs::path directory = std::move(pending.back());
        pending.pop_back();
        const DirectoryListing listing = listDirectory(directory);
        for (const fs::path& file : listing.files) {
            // With forward slashes, as the paths the program joins.
            if (wanted(file.filename().string())) found.push_back(file.generic_string());
        }
        // Added in reverse because the stack is taken from its end: subdirectories a, b, c are
        // pushed as c, b, a, so a is walked next, and whatever a contains is pushed above b and
        // walked before it.
        pending.insert(pending.end(), listing.subdirectories.rbegin(),
                       listing.subdirectories.rend());
    }
    return found;
}

std::vector<std::unique_ptr<Skin>> discoverSkins(const std::string& program_dir,
                                                 const common::Output& output) {
    std::vector<FailedSkin> failed;
    // For callers that do not need the failures: the list is discarded, though the debug lines are
    // still written.
    return discoverSkins(program_dir, output, failed);
}

std::vector<std::unique_ptr<Skin>> discoverSkins(const std::string& program_dir,
                                                 const common::Output& output,
                                                 std::vector<FailedSkin>& failed) {
    std::vector<std::unique_ptr<Skin>> skins;
    // One cache serves every skin of this call, so a font family is matched once however many
    // skins name it.
    FontCache fonts;
    for (const std::string& path : findSkinFiles(program_dir + "/skins")) {
        loadSkin(path, program_dir, fonts, output, skins, failed);
    }
    return skins;
}

std::vector<std::unique_ptr<Skin>> discoverSkinsIn(const std::vector<std::string>& skin_roots,
                                                   const common::Output& output,
                                                   std::vector<FailedSkin>& failed) {
    std::vector<std::unique_ptr<Skin>> skins;
    for (std::size_t root = 0; root < skin_roots.size(); ++root) {
        auto found = discoverSkins(skin_roots[root], output, failed);
        for (auto& skin : found) {
            // The position in `skin_roots` alone decides this: index 0 is bundled, every later
            // root is the user's.
            skin->folder = root == 0 ? SkinFolder::bundled : SkinFolder::user;
            skins.push_back(std::move(skin));
        }
    }
    return skins;
}

std::vector<std::unique_ptr<Skin>> discoverSkinsIn(const std::vector<std::string>& skin_roots,
                                                   const common::Output& output) {
    std::vector<FailedSkin> failed;
    return discoverSkinsIn(skin_roots, output, failed);
}

}  // namespace ostrel::skin
