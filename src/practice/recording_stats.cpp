/*
 * Reduces a recorded history to summary figures. Presses are measured both in microseconds and
 * through the frame grid, while stick time is weighted by how long each packet's state lasts, so
 * uneven packet spacing does not skew it. Triggers are counted by their rises over a threshold,
 * and the packet figures come from the arrival times alone. Nothing here changes the history or
 * the grid.
 */
#include "recording_stats.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace ostrel::practice {

namespace {

constexpr Micros ONE_SECOND_US = 1'000'000;
constexpr int HALF_STICK_TRAVEL = 64;  // full tilt is 128 steps
constexpr int HALF_TRIGGER = 128;

// An empty optional takes the first value as it is, so no made-up starting limit can leak into the
// figures.
template <typename T>
void keepLeast(std::optional<T>& kept, T value) {
    kept = kept ? std::min(*kept, value) : value;
}

template <typename T>
void keepMost(std::optional<T>& kept, T value) {
    kept = kept ? std::max(*kept, value) : value;
}

std::size_t mostPressesInOneSecond(const std::vector<Press>& presses) {
    std::size_t most = 0;
    std::size_t first = 0;
    // A sliding window over presses in time order; first only moves forward. Presses starting at
    // 0, 400, 900 and 1000 ms give 3, since two starts exactly one second apart do not share a
    // window. The inner loop stops at the latest when first reaches last, where the difference is
    // 0.
    for (std::size_t last = 0; last < presses.size(); ++last) {
        while (presses[last].down_us - presses[first].down_us >= ONE_SECOND_US) ++first;
        most = std::max(most, last - first + 1);
    }
    return most;
}

ButtonFigures buttonFigures(const ButtonHistory& button, const FrameGrid& grid) {
    ButtonFigures figures;
    figures.name = button.name;
    figures.presses = button.presses.size();
    for (std::size_t i = 0; i < button.presses.size(); ++i) {
        const Press& press = button.presses[i];
        const Micros held = press.up_us - press.down_us;
        // On an aligned grid this is 0 for a press that falls between two frame starts, so the
        // shortest can be 0 frames.
        const double frames = grid.frames(press.down_us, press.up_us);
        figures.held_us += held;
        figures.held_frames += frames;
        keepLeast(figures.shortest_us, held);
        keepLeast(figures.shortest_frames, frames);
        keepMost(figures.longest_us, held);
        keepMost(figures.longest_frames, frames);
        // A gap needs an earlier release, so a button pressed once keeps its gap figures empty.
        if (i == 0) continue;
        const Micros released = button.presses[i - 1].up_us;
        keepLeast(figures.shortest_gap_us, press.down_us - released);
        keepLeast(figures.shortest_gap_frames, grid.frames(released, press.down_us));
    }
    figures.mash_per_second = mostPressesInOneSecond(button.presses);
    return figures;
}

// Sectors of 45 degrees centred on each direction, clockwise from up.
std::size_t directionOf(int x, int y) {
    // With x as the first argument the angle is 0 at up and grows towards the right, given that
    // positive y is up.
    const double clockwise_from_up = std::atan2(x, y) * 180 / std::numbers::pi;
    const long sector = std::lround(clockwise_from_up / 45.0);
    // Sectors run from -4 to 4, and adding 8 before the remainder keeps the index in 0..7. Full
    // left is -90 degrees, sector -2, index 6; both -4 and 4 become 4, down.
    return static_cast<std::size_t>((sector + 8) % 8);
}

StickFigures stickFigures(const InputHistory& history, std::size_t stick, int deadzone) {
    const AnalogHistory& x_axis = history.axes[2 * stick];
    const AnalogHistory& y_axis = history.axes[2 * stick + 1];
    StickFigures figures;
    figures.name = std::string(x_axis.byte.name);
    if (figures.name.ends_with("_x")) figures.name.resize(figures.name.size() - 2);
    figures.deadzone = deadzone;
    for (std::size_t i = 0; i < history.times.size(); ++i) {
        const int x = x_axis.values[i];
        const int y = y_axis.values[i];
        const Micros lasts = history.durationOf(i);
        const double deflection = std::hypot(x, y);
        figures.largest_deflection =
            std::max(figures.largest_deflection, static_cast<int>(std::lround(deflection)));
        // Rest tests each axis on its own, direction the distance from the centre. A packet may
        // count for neither: with deadzone 10, x = 30 and y = 0 adds to no figure but the largest
        // deflection.
        if (std::abs(x) <= deadzone && std::abs(y) <= deadzone) figures.rest_us += lasts;
        if (deflection >= HALF_STICK_TRAVEL) figures.direction_us[directionOf(x, y)] += lasts;
    }
    return figures;
}

TriggerFigures triggerFigures(const AnalogHistory& trigger) {
    TriggerFigures figures;
    figures.name = trigger.byte.name;
    bool beyond_half = false;
    for (const std::int16_t value : trigger.values) {
        figures.largest = std::max<int>(figures.largest, value);
        const bool now_beyond = value >= HALF_TRIGGER;
        // Counts the rise, not the time spent above: 100, 130, 200, 90, 128 gives 2. A trigger
        // already past half at the first packet counts as one press.
        if (now_beyond && !beyond_half) ++figures.presses;
        beyond_half = now_beyond;
    }
    return figures;
}

void packetFigures(const InputHistory& history, RecordingFigures& figures) {
    figures.from_us = history.firstUs();
    figures.end_us = history.endUs();
    figures.packets = history.times.size();
    figures.period_us = history.period_us;
    for (std::size_t i = 1; i < history.times.size(); ++i) {
        figures.largest_gap_us =
            std::max(figures.largest_gap_us, history.times[i] - history.times[i - 1]);
    }
    const Micros length = figures.end_us - figures.from_us;
    // Guards the division, as the length is 0 without packets or with just one. Because the length
    // includes the last packet's period, three packets 8000 us apart give 3 / 0.024 = 125 per
    // second.
    if (length > 0)
        figures.packets_per_second = static_cast<double>(figures.packets) * 1e6 / length;
}

}  // namespace

RecordingFigures computeFigures(const InputHistory& history, const FrameGrid& grid,
                                const std::vector<int>& deadzones) {
    RecordingFigures figures;
    if (history.console) figures.console = std::string(history.console->name);
    packetFigures(history, figures);
    for (const ButtonHistory& button : history.buttons) {
        figures.buttons.push_back(buttonFigures(button, grid));
    }
    for (std::size_t stick = 0; stick < history.axes.size() / 2; ++stick) {
        // The list may be shorter than the number of sticks.
        const int deadzone = stick < deadzones.size() ? deadzones[stick] : 0;
        figures.sticks.push_back(stickFigures(history, stick, deadzone));
    }
    for (const AnalogHistory& trigger : history.triggers) {
        figures.triggers.push_back(triggerFigures(trigger));
    }
    return figures;
}

}  // namespace ostrel::practice
