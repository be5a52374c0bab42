// The cost of one draw: a packet's composition plus scaling into the
// window, and an idle frame's draw. The skin resembles a shipped one: a
// background, a dozen buttons, two sticks, two analogs, details and
// counters, all with per-pixel transparency.
#include <SDL.h>
#include <SDL_image.h>
#include <benchmark/benchmark.h>

#include <memory>
#include <stdexcept>
#include <string>

#include "common/sdl_handles.h"
#include "display/display_state.h"
#include "display/draw.h"
#include "skin/skin.h"
#include "support/temp_dir.h"

namespace {

using namespace ostrel;

void writePng(const std::string& path, int width, int height, Uint8 alpha) {
    common::SurfacePtr image(
        SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_ARGB8888));
    for (int y = 0; y < height; ++y) {
        auto* row =
            reinterpret_cast<Uint32*>(static_cast<Uint8*>(image->pixels) + y * image->pitch);
        for (int x = 0; x < width; ++x) {
            row[x] = SDL_MapRGBA(image->format, Uint8(x), Uint8(y), Uint8(x ^ y), alpha);
        }
    }
    if (IMG_SavePNG(image.get(), path.c_str()) != 0) throw std::runtime_error(IMG_GetError());
}

std::string element(const std::string& tag, const std::string& attributes) {
    return "<" + tag + " " + attributes + "/>\n";
}

// A GameCube skin at width x height, its elements spread over the picture.
class BenchSkin {
public:
    // `live`: with a full history, two trails and six readouts beside.
    BenchSkin(int width, int height, bool live = false) {
        const std::string dir = temp_.file("skins/bench");
        std::filesystem::create_directories(dir);
        writePng(dir + "/bg.png", width, height, 255);
        writePng(dir + "/button.png", width / 16, width / 16, 200);
        writePng(dir + "/stick.png", width / 8, width / 8, 220);
        writePng(dir + "/trigger.png", width / 4, height / 12, 255);
        writePng(dir + "/detail.png", width / 5, height / 10, 128);

        std::string xml = "<skin name=\"Bench\" type=\"gamecube\">\n" +
                          element("background", "name=\"main\" image=\"bg.png\"");
        const char* buttons[] = {"a", "b",     "x",  "y",    "z",    "l",
                                 "r", "start", "up", "down", "left", "right"};
        int k = 0;
        for (const char* name : buttons) {
            xml += element("button", "image=\"button.png\" name=\"" + std::string(name) +
                                         "\" x=\"" + std::to_string(width / 14 * ++k) + "\" y=\"" +
                                         std::to_string(height / 3) + "\"");
            xml += element("counter", "name=\"" + std::string(name) + "\" x=\"" +
                                          std::to_string(width / 14 * k) + "\" y=\"" +
                                          std::to_string(height / 2) + "\" size=\"14\"");
        }
        for (const char* axis : {"lstick", "cstick"}) {
            xml +=
                element("stick",
                        "image=\"stick.png\" xname=\"" + std::string(axis) + "_x\" yname=\"" +
                            axis + "_y\" x=\"" + std::to_string(width / 3) + "\" y=\"" +
                            std::to_string(height * 2 / 3) + "\" xrange=\"20\" " + "yrange=\"20\"");
        }
        for (const char* name : {"trig_l", "trig_r"}) {
            xml += element("analog", "image=\"trigger.png\" name=\"" + std::string(name) +
                                         "\" x=\"10\" y=\"10\" direction=\"right\"");
        }
        for (int d = 0; d < 4; ++d) {
            xml += element("detail", "image=\"detail.png\" name=\"d\" x=\"" +
                                         std::to_string(width / 5 * d) + "\" y=\"" +
                                         std::to_string(height * 4 / 5) + "\"");
        }
        if (live) xml += liveElements(width, height);
        xml += "</skin>\n";
        const std::string path = temp_.write("skins/bench/skin.xml", xml);
        skin = std::make_unique<skin::Skin>(path, temp_.path().string(),
                                            ostrel::common::standardOutput(false));
        if (!skin->success || skin->backgrounds.empty()) throw std::runtime_error("bad skin");
        // Half the buttons held, sticks off centre, triggers half way.
        skin->parsePacket(std::string(64, '\0'));
        for (std::size_t b = 0; b < skin->buttons.size(); b += 2)
            skin->buttons[b].state = skin::ButtonState::pressed;
        for (skin::Stick& stick : skin->sticks) stick.xvalue = stick.yvalue = 50;
        for (skin::Analog& analog : skin->analogs) analog.value = 128;
    }

    std::unique_ptr<skin::Skin> skin;

private:
    static std::string liveElements(int width, int height) {
        std::string xml =
            element("history", "x=\"0\" y=\"0\" width=\"" + std::to_string(width / 4) +
                                   "\" height=\"" + std::to_string(height) + "\" size=\"14\"");
        int k = 0;
        for (const char* axis : {"lstick", "cstick"}) {
            const std::string x = std::to_string(width / 2 + width / 4 * k++);
            xml += element("trail", "xname=\"" + std::string(axis) + "_x\" yname=\"" + axis +
                                        "_y\" x=\"" + x + "\" y=\"0\" width=\"" +
                                        std::to_string(width / 5) + "\" height=\"" +
                                        std::to_string(width / 5) + "\" color=\"white\"");
        }
        k = 0;
        for (const char* name :
             {"lstick_x", "lstick_y", "cstick_x", "cstick_y", "trig_l", "trig_r"}) {
            xml += element("readout", "name=\"" + std::string(name) + "\" x=\"" +
                                          std::to_string(width / 2 + 50 * (k % 3)) + "\" y=\"" +
                                          std::to_string(height / 4 + 20 * (k / 3)) +
                                          "\" size=\"14\" format=\"percent\"");
            ++k;
        }
        return xml;
    }

    testing::TempDir temp_;
};

// One display phase's drawing state for a window of the given size.
struct Rig {
    Rig(BenchSkin& bench, int window_width, int window_height)
        : skin(*bench.skin),
          window(SDL_CreateRGBSurfaceWithFormat(0, window_width, window_height, 32,
                                                common::FRAME_PIXEL_FORMAT)) {
        state.gameDisplay = window.get();
        state.window_width = window_width;
        state.window_height = window_height;
    }
    void draw(bool compose) {
        display::DrawContext context{state, settings, skin, skin.backgrounds.front()};
        display::WindowLayers layers;
        layers.compose = compose;
        display::draw(context, layers);
    }

    skin::Skin& skin;
    common::SurfacePtr window;
    display::DisplayState state;
    display::DisplaySettings settings;
};

// Arguments: background width and height, window width and height.
void BM_PacketDraw(benchmark::State& run) {
    BenchSkin bench(static_cast<int>(run.range(0)), static_cast<int>(run.range(1)));
    Rig rig(bench, static_cast<int>(run.range(2)), static_cast<int>(run.range(3)));
    for (auto _ : run) {
        rig.draw(true);
        benchmark::DoNotOptimize(rig.window->pixels);
    }
}
BENCHMARK(BM_PacketDraw)
    ->Args({640, 480, 640, 480})
    ->Args({640, 480, 1280, 960})
    ->Args({640, 480, 500, 400})
    ->Args({1920, 1080, 1920, 1080})
    ->Args({1920, 1080, 1280, 720})
    ->Unit(benchmark::kMicrosecond);

// A repaint without a new picture (after an exposure or a resize): the
// scaled copy is kept, so this is one copy into the window.
void BM_Repaint(benchmark::State& run) {
    BenchSkin bench(1920, 1080);
    Rig rig(bench, 1280, 720);
    rig.draw(true);
    for (auto _ : run) {
        rig.draw(false);
        benchmark::DoNotOptimize(rig.window->pixels);
    }
}
BENCHMARK(BM_Repaint)->Unit(benchmark::kMicrosecond);

// A packet that changes the picture, composed at 1x: argument 1 with a full
// history, two trails and six readouts (every packet starts a history row,
// moves both trails and changes the readouts), 0 without them.
void BM_LivePacketCompose(benchmark::State& run) {
    BenchSkin bench(640, 480, run.range(0) != 0);
    Rig rig(bench, 640, 480);
    // A held and the main stick right, then B held and both sticks left.
    std::string first(64, '0');
    std::string second(64, '0');
    first[7] = '1';
    second[6] = '1';
    first.replace(16, 8, "11000000");
    second.replace(16, 8, "01000000");
    second.replace(32, 8, "00100000");
    std::int64_t time_us = 0;
    const auto feed = [&](const std::string& packet) {
        rig.skin.parsePacket(packet);
        rig.skin.observeInputs(packet, time_us += 16667, {});
    };
    for (int i = 0; i < 40; ++i) feed(i % 2 ? first : second);
    rig.draw(true);
    int i = 0;
    for (auto _ : run) {
        feed(i++ % 2 ? first : second);
        rig.draw(true);
        benchmark::DoNotOptimize(rig.window->pixels);
    }
}
BENCHMARK(BM_LivePacketCompose)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

}  // namespace
