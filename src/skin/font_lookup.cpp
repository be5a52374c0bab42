#include "font_lookup.h"

#include <fontconfig/fontconfig.h>

#include <memory>

namespace ostrel::skin {

namespace {

struct PatternDeleter {
    void operator()(FcPattern* pattern) const { FcPatternDestroy(pattern); }
};
using PatternPtr = std::unique_ptr<FcPattern, PatternDeleter>;

std::string matchFontFile(const std::string& family) {
    // The family goes in as a plain value rather than through FcNameParse, so
    // a name holding ":" or "-12" is not read as pattern syntax.
    PatternPtr pattern(FcPatternCreate());
    if (!pattern) return {};
    FcPatternAddString(pattern.get(), FC_FAMILY, reinterpret_cast<const FcChar8*>(family.c_str()));
    FcConfigSubstitute(nullptr, pattern.get(), FcMatchPattern);
    FcDefaultSubstitute(pattern.get());
    FcResult result = FcResultNoMatch;
    PatternPtr match(FcFontMatch(nullptr, pattern.get(), &result));
    if (!match) return {};
    FcChar8* file = nullptr;
    if (FcPatternGetString(match.get(), FC_FILE, 0, &file) != FcResultMatch || !file) return {};
    return reinterpret_cast<const char*>(file);
}

}  // namespace

const std::string& FontCache::fileFor(const std::string& family) {
    const auto known = files_.find(family);
    if (known != files_.end()) return known->second;
    return files_.emplace(family, matchFontFile(family)).first->second;
}

common::FontPtr FontCache::open(const std::string& family, int size) {
    if (size < 1 || size > MAX_FONT_SIZE) return nullptr;
    const std::string& file = fileFor(family);
    if (file.empty()) return nullptr;
    return common::FontPtr(TTF_OpenFont(file.c_str(), size));
}

}  // namespace ostrel::skin
