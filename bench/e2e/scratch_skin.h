#pragma once

#include <SDL.h>

#include <filesystem>
#include <string>

#include "adapter_line.h"

// Skins the harness draws for itself: a patterned background of a chosen
// size, a square for every button of the console, a stick cap where the
// console has a stick, and a counter for "a" on a plain plate, so that the
// probe knows exactly which pixel shows the button and where the count is.
namespace ostrel::e2e {

struct Rgb {
    Uint8 r = 0, g = 0, b = 0;
    bool operator==(const Rgb&) const = default;
};

// The colour of the "a" square: no background pixel has it (every
// background pixel has a blue of 96).
inline constexpr Rgb A_PRESSED{0, 200, 0};
inline constexpr Rgb COUNTER_COLOUR{255, 255, 255};
inline constexpr Rgb PLATE_COLOUR{30, 30, 40};
inline constexpr int COUNTER_SIZE = 24;
inline constexpr const char* COUNTER_FONT = "DejaVu Sans";

struct SkinLayout {
    std::string name;  // the skin's name, as config.txt selects it
    std::string dir;   // its folder below skins/
    std::string background = "Plain";
    std::string background_image = "plain.png";
    int width = 0, height = 0;
    int a_probe_x = 0, a_probe_y = 0;  // a pixel of the "a" button, the centre of its square here
    Rgb a_pressed = A_PRESSED;         // that pixel's colour while "a" is drawn pressed
    SDL_Rect counter_area{};           // the plate the "a" counter is drawn on
};

// Writes the skin into `skins_dir`/<dir>; throws when an image cannot be written.
SkinLayout writeScratchSkin(const std::filesystem::path& skins_dir, Console console, int width,
                            int height);

}  // namespace ostrel::e2e
