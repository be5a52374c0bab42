/*
 * Opens fonts by family name, matching each family to a file once and remembering the answer.
 */
#include "font_lookup.h"

#include "font_match.h"

namespace ostrel::skin {

const std::string& FontCache::fileFor(const std::string& family) {
    const auto known = files_.find(family);
    if (known != files_.end()) return known->second;
    // An empty answer is remembered too. Map insertions leave earlier references valid.
    return files_.emplace(family, matchFontFile(family)).first->second;
}

common::FontPtr FontCache::open(const std::string& family, int size) {
    if (size < 1 || size > MAX_FONT_SIZE) return nullptr;
    const std::string& file = fileFor(family);
    if (file.empty()) return nullptr;
    return common::FontPtr(TTF_OpenFont(file.c_str(), size));
}

}  // namespace ostrel::skin
