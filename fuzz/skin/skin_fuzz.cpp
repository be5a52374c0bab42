// Any bytes as a downloaded skin.xml beside two real images: loading must
// neither crash nor stop, and what it keeps must be drawable. The rest of
// the input is then fed to the skin as packets of every console's length.
#include <SDL.h>
#include <SDL_image.h>
#include <SDL_ttf.h>
#include <fuzzer/FuzzedDataProvider.h>
#include <stdlib.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "common/sdl_handles.h"
#include "skin/skin.h"

namespace {

using namespace ostrel;

void require(bool condition) {
    if (!condition) std::abort();
}

void writeImage(const std::string& path, int width, int height) {
    common::SurfacePtr image(
        SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_ARGB8888));
    SDL_FillRect(image.get(), nullptr, SDL_MapRGBA(image->format, 10, 200, 30, 180));
    IMG_SavePNG(image.get(), path.c_str());
}

// One skins tree for the whole run; each input rewrites its skin.xml.
struct Tree {
    Tree() {
        char pattern[] = "/tmp/ostrel-skin-fuzz-XXXXXX";
        program_dir = mkdtemp(pattern);
        skin_dir = program_dir + "/skins/fuzz";
        std::filesystem::create_directories(skin_dir);
        writeImage(skin_dir + "/a.png", 8, 6);
        writeImage(skin_dir + "/b.png", 40, 30);
        TTF_Init();
    }
    std::string program_dir;
    std::string skin_dir;
};

void checkLoaded(const skin::Skin& loaded) {
    for (const auto& background : loaded.backgrounds) require(background.img != nullptr);
    for (const auto& button : loaded.buttons) {
        require(button.img && button.img->w == button.width && button.img->h == button.height);
    }
    for (const auto& stick : loaded.sticks) require(stick.img != nullptr);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static Tree tree;
    FuzzedDataProvider input(data, size);
    const std::string document = input.ConsumeRandomLengthString(4096);
    const std::string path = tree.skin_dir + "/skin.xml";
    std::ofstream(path, std::ios::binary | std::ios::trunc) << document;

    skin::Skin loaded(path, tree.program_dir);
    if (!loaded.success) return 0;
    checkLoaded(loaded);
    for (const size_t length : {8u, 16u, 32u, 64u}) {
        std::string packet = input.ConsumeBytesAsString(length);
        packet.resize(length, '1');
        loaded.parsePacket(packet);
    }
    loaded.resetCounters();
    return 0;
}
