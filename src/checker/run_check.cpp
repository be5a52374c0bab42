/*
 * Checks one skin file or a folder of skins, prints what is wrong and returns an exit status. The
 * target is first turned into a list of skin files plus findings about the target itself, such as
 * files whose name is almost right. Each listed file then goes through checkSkinFile with one font
 * cache shared by the whole run. Findings are collected before anything is printed, so that they
 * can be sorted by file and line, and the summary comes last.
 */
#include <algorithm>
#include <cctype>
#include <filesystem>
#include <string>

#include "skin/discovery.h"
#include "skin_checker.h"

namespace ostrel::checker {

namespace {

namespace fs = std::filesystem;

constexpr const char* SKIN_FILE = "skin.xml";

std::string lowerAscii(std::string text) {
    // std::tolower is undefined for negative values, which a plain char above 127 can be, hence
    // the cast to unsigned char first.
    for (char& c : text) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return text;
}

// Edits (insertions, deletions, replacements) that turn `a` into `b`.
std::size_t editDistance(const std::string& a, const std::string& b) {
    // A single row of the usual distance table: after round i, row[j] is the cost of turning the
    // first i characters of a into the first j of b. It starts as j insertions from nothing.
    std::vector<std::size_t> row(b.size() + 1);
    for (std::size_t j = 0; j <= b.size(); ++j) row[j] = j;
    for (std::size_t i = 1; i <= a.size(); ++i) {
        // Holds the previous round's value for j - 1, which the row itself has already
        // overwritten.
        std::size_t diagonal = row[0];
        row[0] = i;
        for (std::size_t j = 1; j <= b.size(); ++j) {
            const std::size_t above = row[j];
            // The cheapest of deleting from a, inserting from b, and replacing, where the last
            // costs nothing if the characters are equal.
            row[j] = std::min({row[j] + 1, row[j - 1] + 1, diagonal + (a[i - 1] != b[j - 1])});
            diagonal = above;
        }
    }
    return row[b.size()];
}

// Skin.xml, SKIN.XML, skins.xml, skin.xml.txt: almost the name start-up loads.
bool isNearMiss(const std::string& file_name) {
    // The length limit bounds the work of editDistance, which grows with the length of the name.
    if (file_name == SKIN_FILE || file_name.size() > 64) return false;
    const std::string lower = lowerAscii(file_name);
    // "SKIN.XML" and "skin.xml.txt" match by their start and "skins.xml" by its single edit, while
    // "scene.xml" is three edits away and is left out.
    return lower.starts_with(SKIN_FILE) || editDistance(lower, SKIN_FILE) <= 2;
}

bool holdsSkinFile(const fs::path& folder) {
    std::error_code error;
    // Passing an error code keeps this from throwing; a folder that cannot be looked into counts
    // as holding no skin file.
    return fs::exists(folder / SKIN_FILE, error);
}

std::string plural(std::size_t count, const std::string& word) {
    return std::to_string(count) + " " + word + (count == 1 ? "" : "s");
}

struct Target {
    std::vector<std::string> skin_files;
    std::vector<Finding> findings;  // about the target itself
};

Target targetFiles(const std::string& target) {
    std::error_code error;
    if (fs::is_directory(target, error))
        return {skin::findSkinFiles(target), findNearMisses(target)};
    // A file under another name is still checked, but the finding added below keeps the exit
    // status at 1.
    Target single{{target}, {}};
    if (fs::path(target).filename() != SKIN_FILE) {
        single.findings.push_back({target, 0, "",
                                   "start-up loads only files named skin.xml exactly (lower "
                                   "case), so this skin is never offered"});
    }
    return single;
}

void printSorted(std::vector<Finding>& findings, const common::Output& output) {
    std::stable_sort(findings.begin(), findings.end(), [](const Finding& a, const Finding& b) {
        if (a.file != b.file) return a.file < b.file;
        return a.line < b.line;
    });
    for (const Finding& finding : findings) output.print(finding.text());
}

std::string summary(std::size_t skins, std::size_t problems, const std::string& target) {
    std::error_code error;
    const char* where = fs::is_directory(target, error) ? " below " : " at ";
    std::string text = "Checked " + plural(skins, "skin") + where + target + ": ";
    // Told apart from a clean result; near misses may already have been printed above this line.
    if (skins == 0) return text + "no skin.xml found";
    if (problems == 0) return text + "no problems found";
    return text + plural(problems, "problem") + " found";
}

}  // namespace

std::vector<Finding> findNearMisses(const std::string& skins_dir) {
    std::vector<Finding> findings;
    for (const std::string& path : skin::findFiles(skins_dir, isNearMiss)) {
        // The folder already offers its real skin.xml, so a look-alike beside it, such as a backup
        // copy, needs no word.
        if (holdsSkinFile(fs::path(path).parent_path())) continue;
        findings.push_back({path, 0, "",
                            "not loaded: a skin document must be named skin.xml exactly "
                            "(lower case)"});
    }
    return findings;
}

int runSkinCheck(const std::string& target, const std::string& program_dir,
                 const common::Output& output) {
    std::error_code error;
    if (!fs::exists(target, error)) {
        output.print("ERROR: No skins directory at " + target);
        return 1;
    }
    Target files = targetFiles(target);
    std::vector<Finding> findings = std::move(files.findings);
    skin::FontCache fonts;
    for (const std::string& path : files.skin_files) {
        std::vector<Finding> found = checkSkinFile(path, program_dir, fonts);
        findings.insert(findings.end(), found.begin(), found.end());
    }
    printSorted(findings, output);
    const std::size_t skins = files.skin_files.size();
    output.print(summary(skins, findings.size(), target));
    // Nothing checked counts as a failure too: a folder without skins gives 1 even when there are
    // no findings.
    return skins > 0 && findings.empty() ? 0 : 1;
}

}  // namespace ostrel::checker
