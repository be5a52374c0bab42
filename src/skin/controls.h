#pragma once

#include <cstddef>
#include <span>
#include <string_view>

// The control names each console feeds, and the packet bit of each button.
// Skins refer to controls only through these names.
namespace ostrel::skin {

struct ButtonBit {
    std::size_t index;  // 0-based position in the packet
    const char* name;
};

// The buttons of a console type ("nes", "snes", "n64", "gamecube") in the
// order their setters run; empty for any other type.
std::span<const ButtonBit> buttonBits(std::string_view type);

// Stick axes ("stick_x", "lstick_y"...) and triggers ("trig_l", "trig_r").
std::span<const std::string_view> stickAxes(std::string_view type);
std::span<const std::string_view> triggers(std::string_view type);

}  // namespace ostrel::skin
