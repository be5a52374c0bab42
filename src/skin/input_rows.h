#pragma once

#include <cstddef>
#include <cstdint>
#include <deque>
#include <span>
#include <string>
#include <string_view>

#include "common/game_console/game_console.h"

// What the hands did lately, as a fighting game's training mode shows it:
// one row per state of the controller (a direction and the buttons held),
// with how long each state lasted.
namespace ostrel::skin {

using Micros = std::int64_t;  // on the clock of the packets' arrival times

// A stick gives a row its direction only beyond a quarter of full tilt, so
// that resting a thumb on it does not fill the history with rows.
inline constexpr int ROW_DIRECTION_STEPS = 32;

// The most rows any history keeps, and the most trail frames.
inline constexpr int MAX_HISTORY_ROWS = 100;
inline constexpr int MAX_TRAIL_FRAMES = 600;

// The row text of one packet: the direction arrow (from the d-pad on a
// console without sticks, else from the main stick beyond
// max(deadzone, ROW_DIRECTION_STEPS)) and the held buttons in the console
// table's order, joined with "+"; d-pad presses on a console with sticks are
// "D↑", "D→"... among the buttons. "·" when nothing is held and the stick
// rests. `deadzones` are the sticks' in the table's order, in steps.
std::string inputRowLabel(const common::ConsoleInfo& info, std::string_view packet,
                          std::span<const int> deadzones);

// Frames from `start_us` to `end_us` on a grid of `fps` frames a second, to
// the nearest frame and at least 1.
int framesBetween(Micros start_us, Micros end_us, double fps);

struct InputRow {
    std::string label;
    Micros start_us = 0;  // the first packet in this state
    // When the state ended: the next row's first packet. For the newest row,
    // its last packet plus one packet period (the state holds until the next).
    Micros end_us = 0;
};

class InputRows final {
public:
    // A packet in the state `label` arrived at `arrival_us`. True when that
    // started a new row.
    bool observe(std::string_view label, Micros arrival_us);
    void clear();
    // Newest first.
    const std::deque<InputRow>& rows() const { return rows_; }
    // Frames the state of row `index` lasted on a grid of `fps` frames a
    // second, to the nearest frame and at least 1.
    int frames(std::size_t index, double fps) const;

private:
    std::deque<InputRow> rows_;
    Micros last_us_ = 0;
};

// A stick's positions on a grid of TRAIL_FPS frames, newest last: the
// position at each frame is the last packet's that arrived in it.
inline constexpr int TRAIL_FPS = 60;

struct StickSample {
    int x = 0;  // -128..127
    int y = 0;
    bool operator==(const StickSample&) const = default;
};

class StickPath final {
public:
    explicit StickPath(std::size_t frames = 20) : frames_(frames) {}
    // True when the line through the path looks different now.
    bool observe(StickSample position, Micros arrival_us);
    void clear();
    // Another path's samples, as many of the newest as this one keeps.
    void carryFrom(const StickPath& other);
    const std::deque<StickSample>& samples() const { return samples_; }

private:
    std::size_t frames_;
    std::deque<StickSample> samples_;
    std::int64_t last_frame_ = 0;
    std::size_t still_run_ = 0;  // how many of the newest samples are the same
};

}  // namespace ostrel::skin
