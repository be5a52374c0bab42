#pragma once

#include <SDL.h>
#include <SDL_image.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include "common/sdl_handles.h"
#include "skin/skin.h"

namespace ostrel::skin_tests {

// A program directory of its own for one test, with a skins tree below it,
// removed with everything in it at the end of the test.
class ProgramDir final {
public:
    ProgramDir() {
        std::string pattern =
            (std::filesystem::temp_directory_path() / "ostrel-skin-XXXXXX").string();
        if (!mkdtemp(pattern.data())) throw std::runtime_error("mkdtemp failed");
        path_ = pattern;
    }
    ~ProgramDir() {
        std::error_code error;
        std::filesystem::remove_all(path_, error);
    }
    ProgramDir(const ProgramDir&) = delete;
    ProgramDir& operator=(const ProgramDir&) = delete;

    std::string path() const { return path_.string(); }
    std::string skins() const { return path() + "/skins"; }
    // `relative` below the skins directory.
    std::string skinPath(const std::string& relative) const { return skins() + "/" + relative; }

    // Writes a text file below the skins directory, creating its parents.
    std::string write(const std::string& relative, const std::string& content) const {
        const std::filesystem::path target = skinPath(relative);
        std::filesystem::create_directories(target.parent_path());
        std::ofstream(target, std::ios::binary) << content;
        return target.string();
    }

    // Writes a PNG of one colour below the skins directory.
    // Without an alpha channel when `format` has none.
    std::string png(const std::string& relative, int width, int height,
                    SDL_Color colour = {200, 40, 40, 255},
                    Uint32 format = common::IMAGE_PIXEL_FORMAT) const {
        const std::filesystem::path target = skinPath(relative);
        std::filesystem::create_directories(target.parent_path());
        common::SurfacePtr image(SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, format));
        SDL_FillRect(image.get(), nullptr,
                     SDL_MapRGBA(image->format, colour.r, colour.g, colour.b, colour.a));
        EXPECT_EQ(IMG_SavePNG(image.get(), target.c_str()), 0) << IMG_GetError();
        return target.string();
    }

    // Writes `dir`/skin.xml with `children` inside a valid root of `type`.
    std::string skinXml(const std::string& dir, const std::string& children,
                        const std::string& type = "nes") const {
        return write(dir + "/skin.xml",
                     "<skin name=\"Test\" type=\"" + type + "\">\n" + children + "\n</skin>\n");
    }

private:
    std::filesystem::path path_;
};

// What loading printed, and what it loaded.
struct Loaded {
    std::string output;
    std::unique_ptr<skin::Skin> skin;
};

inline Loaded loadCapturing(const std::string& path, const std::string& program_dir) {
    ::testing::internal::CaptureStdout();
    auto skin = std::make_unique<skin::Skin>(path, program_dir);
    return {::testing::internal::GetCapturedStdout(), std::move(skin)};
}

// One pixel of a 32-bit surface, as ARGB.
inline Uint32 pixelAt(SDL_Surface* surface, int x, int y) {
    const auto* row = static_cast<const Uint8*>(surface->pixels) + y * surface->pitch;
    return reinterpret_cast<const Uint32*>(row)[x];
}

}  // namespace ostrel::skin_tests
