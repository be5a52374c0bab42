#pragma once

#include <map>
#include <string>

#include "common/sdl_handles.h"

// Installed fonts by family name, for the counters.
namespace ostrel::skin {

// Font sizes above this many points are refused: one counter text would
// otherwise take hundreds of megabytes at every composition.
inline constexpr int MAX_FONT_SIZE = 1000;

// Remembers the font file found for each family, so that a tree of skins with
// many counters asks fontconfig once per family. Whoever loads a batch of
// skins owns one cache for the batch.
class FontCache final {
public:
    // The file of the installed font that best matches `family`; aliases such
    // as "Arial" resolve to their metric-compatible substitutes, and an
    // unknown family falls back to fontconfig's default choice. Empty when no
    // font is installed at all.
    const std::string& fileFor(const std::string& family);

    // The font of `family` at `size` points; null when the size is not in
    // 1..MAX_FONT_SIZE or no font file can be opened. Needs TTF_Init.
    common::FontPtr open(const std::string& family, int size);

private:
    std::map<std::string, std::string> files_;
};

}  // namespace ostrel::skin
