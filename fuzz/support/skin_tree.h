#pragma once

// A skins tree for a fuzz run: one skin directory with two real PNG images
// beside the skin.xml that each input rewrites.
#include <SDL.h>
#include <SDL_image.h>
#include <SDL_ttf.h>
#include <fcntl.h>
#include <fuzzer/FuzzedDataProvider.h>
#include <stdlib.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <string>

#include "common/sdl_handles.h"
#include "skin/font_lookup.h"
#include "skin/png_decoder.h"
#include "skin/skin.h"

#if __has_feature(address_sanitizer) || __has_feature(leak_sanitizer)
#include <sanitizer/lsan_interface.h>
#endif

namespace ostrel::fuzz {

#if __has_feature(address_sanitizer) || __has_feature(leak_sanitizer)
using LeaksIgnored = __lsan::ScopedDisabler;
#else
struct LeaksIgnored {
    // Provided, not defaulted: clang calls a guard of a trivial type unused.
    LeaksIgnored() {}
};
#endif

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
        std::string pattern = memoryBackedDirectory() + "/ostrel-skin-fuzz-XXXXXX";
        program_dir = mkdtemp(pattern.data());
        skin_dir = program_dir + "/skins/fuzz";
        std::filesystem::create_directories(skin_dir);
        writeImage(skin_dir + "/a.png", 8, 6);
        writeImage(skin_dir + "/b.png", 40, 30);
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

private:
    // Every input rewrites skin.xml. On a disk file system mounted with
    // "discard" each rewrite waited for the device to trim the freed block,
    // which took most of the wall time of a run; in memory it costs nothing.
    static std::string memoryBackedDirectory() {
        return access("/dev/shm", W_OK | X_OK) == 0 ? "/dev/shm" : "/tmp";
    }
};

// Each distinct image file decoded once for the whole run, keyed by its path
// and its content (a file that changed is decoded again); every later load
// gets a copy. The loader still asks its size check first, so budgets and
// refusals are as with decodePng.
class DecodedPngs final {
public:
    skin::PngDecode decode(const std::string& path, const skin::SizeCheck& allowed) {
        if (!readFile(path)) return skin::decodePng(path, allowed);
        Entry& entry = by_path_[path];
        if (!entry.image || entry.content != content_) {
            skin::PngDecode fresh = skin::decodePng(path, allowed);
            if (fresh.image) entry = {content_, copyOf(fresh.image.get())};
            return fresh;
        }
        if (!allowed(entry.image->w, entry.image->h)) return {};
        common::SurfacePtr copy = copyOf(entry.image.get());
        if (!copy) return {nullptr, SDL_GetError()};
        return {std::move(copy), ""};
    }

private:
    struct Entry {
        std::string content;
        common::SurfacePtr image;
    };

    // The file's bytes into content_, whose memory is kept from call to call.
    bool readFile(const std::string& path) {
        const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
        if (fd < 0) return false;
        content_.clear();
        char chunk[4096];
        ssize_t got = 0;
        while ((got = ::read(fd, chunk, sizeof chunk)) > 0) content_.append(chunk, got);
        ::close(fd);
        return got == 0;
    }

    static common::SurfacePtr copyOf(const SDL_Surface* image) {
        common::SurfacePtr copy(
            SDL_CreateRGBSurfaceWithFormat(0, image->w, image->h, 32, image->format->format));
        if (!copy) return nullptr;
        for (int row = 0; row < image->h; ++row) {
            std::memcpy(static_cast<char*>(copy->pixels) + row * copy->pitch,
                        static_cast<const char*>(image->pixels) + row * image->pitch,
                        static_cast<std::size_t>(image->w) * 4);
        }
        return copy;
    }

    std::map<std::string, Entry> by_path_;
    std::string content_;
};

// Fonts are looked up once per process, as one start-up looks them up once
// for all its skins. SDL_ttf and fontconfig keep what they allocate on first
// use until the process ends, and fontconfig loses part of it (its
// configuration parser's leftovers). Started here with leak detection paused,
// that stays out of the leak reports without a suppression, so the run can
// unwind allocations quickly by frame pointers: the suppression needed the
// slow unwinder to reach fontconfig's frames, which cost half of each
// execution. What a skin leaks later is reported as before.
inline skin::FontCache& startedFonts() {
    static skin::FontCache fonts = [] {
        const LeaksIgnored ignored;
        TTF_Init();
        skin::FontCache started;
        started.open("sans-serif", 12);
        return started;
    }();
    return fonts;
}

// The skin that the input's leading document makes in the run's one skins
// tree, or null where the loader refuses it; the rest of the input is left
// for the caller.
inline std::unique_ptr<skin::Skin> loadFuzzedSkin(FuzzedDataProvider& input) {
    static const SkinTree tree;
    skin::FontCache& fonts = startedFonts();
    static DecodedPngs images;
    static const skin::PngDecoder decoder = [](const std::string& path,
                                               const skin::SizeCheck& allowed) {
        return images.decode(path, allowed);
    };
    const std::string path = tree.writeDocument(input.ConsumeRandomLengthString(4096));
    auto loaded = std::make_unique<skin::Skin>(path, tree.program_dir, fonts,
                                               skin::DiagnosticSink{}, decoder);
    if (!loaded->success) return nullptr;
    return loaded;
}

}  // namespace ostrel::fuzz
