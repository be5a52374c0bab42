#pragma once

// A skins tree for a fuzz run: one skin directory with two real PNG images
// beside the skin.xml that each input rewrites.
#include <SDL.h>
#include <SDL_image.h>
#include <SDL_ttf.h>
#include <fuzzer/FuzzedDataProvider.h>
#include <stdlib.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include "common/sdl_handles.h"
#include "skin/font_lookup.h"
#include "skin/skin.h"

namespace ostrel::fuzz {

inline void require(bool condition) {
    if (!condition) std::abort();
}

inline void writeImage(const std::string& path, int width, int height) {
    common::SurfacePtr image(
        SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_ARGB8888));
    SDL_FillRect(image.get(), nullptr, SDL_MapRGBA(image->format, 10, 200, 30, 180));
    IMG_SavePNG(image.get(), path.c_str());
}

struct SkinTree {
    SkinTree() {
        char pattern[] = "/tmp/ostrel-skin-fuzz-XXXXXX";
        program_dir = mkdtemp(pattern);
        skin_dir = program_dir + "/skins/fuzz";
        std::filesystem::create_directories(skin_dir);
        writeImage(skin_dir + "/a.png", 8, 6);
        writeImage(skin_dir + "/b.png", 40, 30);
        TTF_Init();
    }
    ~SkinTree() {
        std::error_code ignored;
        std::filesystem::remove_all(program_dir, ignored);
    }

    // Replaces the skin's document and returns its path.
    std::string writeDocument(const std::string& document) const {
        const std::string path = skin_dir + "/skin.xml";
        std::ofstream(path, std::ios::binary | std::ios::trunc) << document;
        return path;
    }

    std::string program_dir;
    std::string skin_dir;
};

// The skin that the input's leading document makes in the run's one skins
// tree, or null where the loader refuses it; the rest of the input is left
// for the caller.
inline std::unique_ptr<skin::Skin> loadFuzzedSkin(FuzzedDataProvider& input) {
    static const SkinTree tree;
    // Fonts are opened once per process, as one start-up opens them once
    // for all its skins; opening them for every input cost most of the time.
    static skin::FontCache fonts;
    const std::string path = tree.writeDocument(input.ConsumeRandomLengthString(4096));
    auto loaded =
        std::make_unique<skin::Skin>(path, tree.program_dir, fonts, skin::DiagnosticSink{});
    if (!loaded->success) return nullptr;
    return loaded;
}

}  // namespace ostrel::fuzz
