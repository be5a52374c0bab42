#pragma once

#include <string>
#include <vector>

#include "skin/skin.h"

// Tells skin authors what the loader accepts silently but would surprise
// them: elements that never move, names that match nothing, elements off
// their backgrounds, and elements the loader left out.
namespace ostrel::checker {

struct Finding {
    std::string file;     // the skin.xml
    int line = 0;         // 1-based line of the element; 0 for the whole document
    std::string element;  // e.g. button "a"; empty for the whole document
    std::string message;

    std::string text() const;  // "<file>:<line>: <element>: <message>"
};

// Checks the document at `path`, given what the loader made of it (`loaded`,
// null when the document could not be loaded as a skin at all).
std::vector<Finding> checkSkinDocument(const std::string& path, const skin::Skin* loaded);

// Loads every skin.xml below `skins_dir` as start-up does, printing the
// loader's warnings and every finding, then a summary line. Returns the exit
// status: 0 when every skin is clean, 1 otherwise.
int runSkinCheck(const std::string& skins_dir, const std::string& program_dir);

}  // namespace ostrel::checker
