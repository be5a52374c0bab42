// Encodes rendered frames of the shipped GameCube skin with each of a table
// of PNG compression settings, one encoder through the frames as a render
// uses it (unchanged bands reused), and prints the average file size and the
// encoding time per frame, opaque and transparent, so that the settings of
// the PNG frames output can be chosen by size and speed together.
//
//   build-bench/bench/record_png_bench [FRAMES [SETTING]]
//
// FRAMES (default 120, two seconds of the demonstration: both sticks circle
// once and several buttons are pressed in turn) are rendered once for each
// setting; only the encoding is timed, in processor time of the encoding
// thread, so that other work on a shared machine does not count. SETTING, when given, picks the
// settings whose name starts with it ("level 2, default"). Opaque frames
// are drawn on the skin's first background, transparent ones on its
// "Transparent" background.
#include <SDL_ttf.h>
#include <zlib.h>

#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <string>
#include <vector>

#include "common/console.h"
#include "packet_generator.h"
#include "record/render/frame_renderer.h"
#include "record/render/png_encoder.h"
#include "skin/skin.h"

namespace {

using namespace ostrel;

constexpr int FRAMES_PER_SECOND = 60;

struct Setting {
    std::string name;
    record::PngCompression compression;
};

std::vector<Setting> settings() {
    const std::vector<std::pair<const char*, int>> strategies = {
        {"default", Z_DEFAULT_STRATEGY}, {"rle", Z_RLE}, {"filtered", Z_FILTERED}};
    std::vector<Setting> table;
    for (const int level : {1, 2, 3, 6}) {
        for (const auto& [strategy_name, strategy] : strategies) {
            for (const int band_rows : {8, 16, 32, 64}) {
                if (strategy == Z_RLE && level != 1) continue;  // Z_RLE ignores the level
                table.push_back({"level " + std::to_string(level) + ", " + strategy_name + ", " +
                                     std::to_string(band_rows) + " rows",
                                 {level, strategy, band_rows}});
            }
        }
    }
    return table;
}

double threadSeconds() {
    timespec now{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return static_cast<double>(now.tv_sec) + static_cast<double>(now.tv_nsec) / 1e9;
}

struct Figures {
    double seconds = 0;
    std::size_t bytes = 0;
};

skin::Background& backgroundFor(skin::Skin& skin, bool transparent) {
    for (skin::Background& background : skin.backgrounds) {
        if (transparent && background.name == "Transparent") return background;
    }
    return skin.backgrounds.at(0);
}

Figures encodeFrames(skin::Skin& skin, bool transparent, int frames,
                     const record::PngCompression& compression) {
    display::DisplaySettings display_settings;
    record::FrameRenderer renderer(skin, backgroundFor(skin, transparent), display_settings,
                                   {1.0, transparent, false});
    record::PngEncoder encoder(compression, record::PngEncoder::Keeps::last_picture);
    Figures figures;
    for (int index = 0; index < frames; ++index) {
        const double t = static_cast<double>(index) / FRAMES_PER_SECOND;
        skin.parsePacket(
            adapter_sim::encodePacket(adapter_sim::Console::gamecube,
                                      adapter_sim::demoState(adapter_sim::Console::gamecube, t)));
        const SDL_Surface* frame = renderer.render();
        if (!frame) std::exit(1);
        const double started = threadSeconds();
        const record::PngFile png = encoder.encode(static_cast<const std::uint8_t*>(frame->pixels),
                                                   frame->w, frame->h, frame->pitch);
        figures.seconds += threadSeconds() - started;
        if (!png.ok()) {
            std::fprintf(stderr, "encoding failed: %s\n", png.error.c_str());
            std::exit(1);
        }
        figures.bytes += png.value.size();
    }
    return figures;
}

void printRow(const std::string& name, const Figures& opaque, const Figures& transparent,
              int frames) {
    std::printf("| %-18s | %7.1f KB | %6.2f ms | %7.1f KB | %6.2f ms |\n", name.c_str(),
                opaque.bytes / 1000.0 / frames, opaque.seconds * 1000 / frames,
                transparent.bytes / 1000.0 / frames, transparent.seconds * 1000 / frames);
    std::fflush(stdout);
}

}  // namespace

int main(int argc, char** argv) {
    const int frames = argc > 1 ? std::max(1, std::atoi(argv[1])) : 120;
    const std::string picked = argc > 2 ? argv[2] : "";
    TTF_Init();
    skin::Skin skin(std::string(OSTREL_SOURCE_DIR) + "/skins/gamecube/skin.xml", OSTREL_SOURCE_DIR,
                    common::standardOutput(false));
    if (!skin.success || skin.backgrounds.empty()) return 1;
    std::printf("%d frames of the shipped GameCube skin, 1x\n\n", frames);
    std::printf("| Setting | Opaque size | Opaque CPU | Transparent size | Transparent CPU |\n");
    std::printf("|---|---|---|---|---|\n");
    for (const Setting& setting : settings()) {
        if (!setting.name.starts_with(picked)) continue;
        const Figures opaque = encodeFrames(skin, false, frames, setting.compression);
        const Figures transparent = encodeFrames(skin, true, frames, setting.compression);
        printRow(setting.name, opaque, transparent, frames);
    }
    return 0;
}
