#pragma once

#include <string>
#include <vector>

#include "common/console.h"
#include "skin/font_lookup.h"

// Tells skin authors what the loader accepts silently but would surprise
// them: elements that never move, names that match nothing, elements off
// their backgrounds, elements the loader left out, values it ignored, and
// documents that are not well-formed XML.
namespace ostrel::checker {

struct Finding {
    std::string file;     // the skin.xml
    int line = 0;         // 1-based line of the element; 0 for the whole document
    std::string element;  // e.g. button "a"; empty for the whole document
    std::string message;

    std::string text() const;  // "<file>:<line>: <element>: <message>"
};

// Loads the skin.xml at `path` as start-up does and checks it. Counter fonts
// are found through `fonts`.
std::vector<Finding> checkSkinFile(const std::string& path, const std::string& program_dir,
                                   skin::FontCache& fonts);

// Files below `skins_dir` that look meant as a skin.xml but are not loaded
// (Skin.xml, skin.xml.txt...), in folders that hold no skin.xml.
std::vector<Finding> findNearMisses(const std::string& skins_dir);

// Checks `target`: one skin.xml, or every skin.xml below a folder. Prints
// every finding sorted by path and line, then a summary line, on `output`.
// Returns the exit status: 0 when at least one skin was checked and nothing
// was found, 1 otherwise.
int runSkinCheck(const std::string& target, const std::string& program_dir,
                 const common::Output& output);

}  // namespace ostrel::checker
