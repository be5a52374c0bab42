#pragma once

#include <optional>
#include <string>

#include "canvas.h"
#include "frame_grid.h"
#include "input_history.h"

// The piano roll of `--timeline`: a lane per button in the console's order
// with a bar for every press, a lane per stick axis and trigger with its
// value as a curve, and the frame grid with frame numbers and seconds.
namespace ostrel::practice {

inline constexpr int TIMELINE_MIN_WIDTH = 200;
inline constexpr int TIMELINE_MAX_WIDTH = 16384;  // pixels, the whole picture
// The default keeps a frame this wide, within the limit above.
inline constexpr int PIXELS_PER_FRAME = 2;
// The picture from the top: the ruler (seconds, frame numbers), a lane per
// button, a lane per stick axis, a lane per trigger; the lanes' names in a
// column of LABEL_WIDTH on the left.
inline constexpr int LABEL_WIDTH = 72;
inline constexpr int RULER_HEIGHT = 34;
inline constexpr int BUTTON_LANE_HEIGHT = 18;
inline constexpr int ANALOG_LANE_HEIGHT = 40;
// A press bar's rows within its button lane.
inline constexpr int PRESS_TOP = 5;
inline constexpr int PRESS_HEIGHT = BUTTON_LANE_HEIGHT - 8;
inline constexpr Colour PRESS_COLOUR{90, 200, 120};
inline constexpr Colour SHORT_PRESS_COLOUR{255, 170, 40};  // a press shorter than a frame

// Where everything goes: the picture's size and the time it shows.
struct TimelineLayout {
    Micros start_us = 0;
    Micros end_us = 0;
    int width = 0;
    int height = 0;
    int plot_left = 0;  // the lanes' labels are to the left of it
    double pixels_per_frame = 0;

    double xOf(double time_us) const;
};

// `width` absent: wide enough for PIXELS_PER_FRAME a frame (at least a
// readable minimum, at most TIMELINE_MAX_WIDTH). `start_us`/`end_us` are
// the span's ends (the history's own when absent).
TimelineLayout layoutTimeline(const InputHistory& history, const FrameGrid& grid,
                              std::optional<int> width, std::optional<Micros> start_us,
                              std::optional<Micros> end_us);

void drawTimeline(Canvas& canvas, const TimelineLayout& layout, const InputHistory& history,
                  const FrameGrid& grid);

}  // namespace ostrel::practice
