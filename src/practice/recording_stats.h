#pragma once

#include <array>
#include <optional>
#include <string>
#include <vector>

#include "frame_grid.h"
#include "input_history.h"

// The figures of `--stats`: per button, stick and trigger, and of the
// packets themselves. Times are microseconds; figures in frames follow the
// frame grid (fractions unaligned, whole frames aligned).
namespace ostrel::practice {

struct ButtonFigures {
    std::string_view name;
    std::size_t presses = 0;
    Micros held_us = 0;
    double held_frames = 0;
    std::optional<Micros> shortest_us;
    std::optional<double> shortest_frames;
    std::optional<Micros> longest_us;
    std::optional<double> longest_frames;
    std::optional<Micros> shortest_gap_us;  // from a release to the next press
    std::optional<double> shortest_gap_frames;
    std::size_t mash_per_second = 0;  // most presses beginning within any one second
};

// Eight directions, clockwise from up.
inline constexpr std::array<std::string_view, 8> DIRECTIONS = {
    "up", "up-right", "right", "down-right", "down", "down-left", "left", "up-left"};

struct StickFigures {
    std::string name;  // the x axis's name less "_x": "lstick", "cstick", "stick"
    int deadzone = 0;  // steps; both axes within it is rest
    Micros rest_us = 0;
    std::array<Micros, 8> direction_us{};  // beyond half travel (64 steps), by DIRECTIONS
    int largest_deflection = 0;            // steps from the centre, rounded
};

struct TriggerFigures {
    std::string_view name;
    std::size_t presses = 0;  // rises beyond half (128 and up)
    int largest = 0;
};

struct RecordingFigures {
    std::string console;
    Micros from_us = 0;  // the span's first packet
    Micros end_us = 0;   // one packet period after its last
    std::size_t packets = 0;
    Micros period_us = 0;
    Micros largest_gap_us = 0;  // between two packets
    double packets_per_second = 0;
    std::vector<ButtonFigures> buttons;
    std::vector<StickFigures> sticks;
    std::vector<TriggerFigures> triggers;
};

// `deadzones` holds one value per stick of the console (steps; 0 when the
// setting is off), the main stick first; a missing one is 0.
RecordingFigures computeFigures(const InputHistory& history, const FrameGrid& grid,
                                const std::vector<int>& deadzones);

}  // namespace ostrel::practice
