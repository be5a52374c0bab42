/*
 * Lays out and paints a recording as a picture with time running from left to right.
 * layoutTimeline fixes the time span, the size and the scale; drawTimeline then needs that layout
 * together with the same history and grid. Each drawing step turns times into pixels through xOf,
 * so bars, curves and grid lines agree. Painting goes from back to front: background, lanes, frame
 * grid, seconds, and last the presses and curves.
 */
#include "timeline.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <vector>

#include "stats_format.h"

namespace ostrel::practice {

namespace {

constexpr int BOTTOM_MARGIN = 4;
constexpr int MIN_DEFAULT_PLOT_WIDTH = 800;
constexpr double SECONDS_ROW_BASELINE = 13;
constexpr double FRAMES_ROW_BASELINE = 28;
constexpr double MIN_FRAME_LABEL_GAP = 32;  // pixels between two frame numbers
constexpr double MIN_SECOND_MARK_GAP = 60;  // pixels between two marked seconds

constexpr Colour BACKGROUND{24, 24, 30};
constexpr std::array<Colour, 2> LANE_COLOURS = {{{34, 34, 42}, {42, 42, 54}}};
constexpr Colour TEXT{220, 220, 230};
constexpr Colour FRAME_LINE{58, 58, 72};
constexpr Colour TENTH_FRAME_LINE{88, 88, 112};
constexpr Colour SECOND_LINE{150, 150, 175};
constexpr Colour CENTRE_LINE{70, 70, 90};
constexpr Colour CURVE{100, 170, 255};

struct Lane {
    double top = 0;
    double height = 0;
};

// Has to add up to the same heights that drawTimeline gives its lanes. Ten buttons and six analog
// inputs make 10 x 18 + 6 x 40 = 420 pixels.
int lanesHeight(const InputHistory& history) {
    const auto analogs = static_cast<int>(history.axes.size() + history.triggers.size());
    return static_cast<int>(history.buttons.size()) * BUTTON_LANE_HEIGHT +
           analogs * ANALOG_LANE_HEIGHT;
}

// `first` times 1, 2, 5, 10, 20, 50... the first that is at least `least`.
long long roundStep(double least, long long first) {
    // For a first of 10 and a least of 45 the candidates are 10, 20 and 50, and 50 is returned.
    // The loop ends by finding a match, so least must be finite.
    for (long long decade = first;; decade *= 10) {
        for (const long long factor : {1, 2, 5}) {
            if (static_cast<double>(decade * factor) >= least) return decade * factor;
        }
    }
}

// The first multiple of `step` at or above `value`.
long long firstMultipleFrom(long long value, long long step) {
    long long quotient = value / step;
    // Division truncates toward zero, so a positive quotient may fall short: 23 with step 10 gives
    // 2, raised to 3 for 30. For -23 it gives -2, and -20 is already high enough.
    if (quotient * step < value) ++quotient;
    return quotient * step;
}

void drawLane(Canvas& canvas, const TimelineLayout& layout, const Lane& lane, std::size_t index,
              std::string_view name) {
    // The lane's box spans the label column too, so the name has to be drawn after it.
    canvas.box(0, lane.top, layout.width, lane.height, LANE_COLOURS[index % 2], "lane", {});
    canvas.text(layout.plot_left - 6, lane.top + lane.height / 2 + 4, name, TEXT, TextAnchor::end);
}

void drawFrameGrid(Canvas& canvas, const TimelineLayout& layout, const FrameGrid& grid) {
    const double start = static_cast<double>(layout.start_us);
    const double end = static_cast<double>(layout.end_us);
    // Below this scale neighbouring lines would run together into a solid area, so the labelled
    // lines further down have to do.
    if (layout.pixels_per_frame >= PIXELS_PER_FRAME) {
        for (long long f = grid.firstFrameFrom(start); grid.frameStartUs(f) <= end; ++f) {
            canvas.verticalLine(layout.xOf(grid.frameStartUs(f)), RULER_HEIGHT, layout.height,
                                FRAME_LINE, "frame");
        }
    }
    // The gap in pixels becomes a gap in frames: at 2 pixels a frame, 32 / 2 = 16 is rounded up to
    // a label every 20 frames.
    const long long step = roundStep(MIN_FRAME_LABEL_GAP / layout.pixels_per_frame, 10);
    for (long long f = firstMultipleFrom(grid.firstFrameFrom(start), step);
         grid.frameStartUs(f) <= end; f += step) {
        const double x = layout.xOf(grid.frameStartUs(f));
        // Starts 9 pixels above the row's baseline, inside the ruler, and covers the fainter line
        // of the same frame.
        canvas.verticalLine(x, FRAMES_ROW_BASELINE - 9, layout.height, TENTH_FRAME_LINE,
                            "frame-label");
        canvas.text(x + 2, FRAMES_ROW_BASELINE, std::to_string(f), TEXT, TextAnchor::start);
    }
}

void drawSeconds(Canvas& canvas, const TimelineLayout& layout) {
    // Taking the difference of two positions cancels the start of the span and leaves the bare
    // scale.
    const double pixels_per_second = layout.xOf(1e6) - layout.xOf(0);
    const long long step = roundStep(MIN_SECOND_MARK_GAP / pixels_per_second, 1);
    // Rounds up to a whole second, so a span starting at 1,200,000 us has 2 as its first
    // candidate.
    const long long first_second = (layout.start_us + 999'999) / 1'000'000;
    for (long long s = firstMultipleFrom(first_second, step); s * 1'000'000 <= layout.end_us;
         s += step) {
        const double x = layout.xOf(static_cast<double>(s) * 1e6);
        canvas.verticalLine(x, 2, layout.height, SECOND_LINE, "second");
        canvas.text(x + 3, SECONDS_ROW_BASELINE, std::to_string(s) + " s", TEXT, TextAnchor::start);
    }
}

std::string pressTitle(std::string_view name, const Press& press, const FrameGrid& grid) {
    return std::string(name) + " " + millisecondsText(press.down_us) + "\u2013" +
           millisecondsText(press.up_us) + " ms: " + millisecondsText(press.up_us - press.down_us) +
           " ms, " + framesText(grid.frames(press.down_us, press.up_us), grid) + " f" +
           (press.held_at_end ? " (held at the end)" : "");
}

void drawPresses(Canvas& canvas, const TimelineLayout& layout, const Lane& lane,
                 const ButtonHistory& button, const FrameGrid& grid) {
    const double plot_right = layout.width;
    for (const Press& press : button.presses) {
        // A press reaching beyond the shown span is cut at the plot's edges, which keeps its bar
        // off the labels.
        const double left = std::max(layout.xOf(press.down_us), double(layout.plot_left));
        const double right = std::min(layout.xOf(press.up_us), plot_right);
        // A press wholly outside the span ends up reversed by the clipping: with the plot starting
        // at 72, one that ends at 60 has left 72 and right 60.
        if (right < left) continue;
        // Uses the full duration, not the clipped bar, so zooming in doesn't turn a long press
        // into a short one.
        const bool short_press = static_cast<double>(press.up_us - press.down_us) < grid.frameUs();
        const Colour colour = short_press ? SHORT_PRESS_COLOUR : PRESS_COLOUR;
        const std::string title = pressTitle(button.name, press, grid);
        canvas.box(left, lane.top + PRESS_TOP, right - left, PRESS_HEIGHT, colour,
                   short_press ? "press short" : "press", title);
        // The mark has a fixed size, so a press stays noticeable even where its bar is thinner
        // than a pixel.
        if (short_press) canvas.mark((left + right) / 2, lane.top + PRESS_TOP, SHORT_PRESS_COLOUR);
    }
}

// The value as a step curve, at most four points a pixel column: the value
// on entering it, the least, the most and the last.
std::vector<Point> curvePoints(const TimelineLayout& layout, const InputHistory& history,
                               const AnalogHistory& analog, const auto& y_of) {
    std::vector<Point> points;
    long long column = -1;
    double low = 0, high = 0, last = 0;
    // Writes out the finished column. Low and high keep a brief spike visible although many
    // samples share the pixel. A negative column, such as the initial -1, gives no points.
    const auto flush = [&] {
        if (column < 0) return;
        points.push_back({double(column), y_of(low)});
        points.push_back({double(column), y_of(high)});
        points.push_back({double(column), y_of(last)});
    };
    // Times and values are paired by index, so the analog input needs a value for each entry in
    // times.
    for (std::size_t i = 0; i < history.times.size(); ++i) {
        const double value = analog.values[i];
        const auto at = static_cast<long long>(std::floor(layout.xOf(history.times[i])));
        if (at != column) {
            flush();
            // Carries the old value across to the new column before the change, which draws a flat
            // run and then a step instead of a slanted line.
            if (column >= 0) points.push_back({double(at), y_of(last)});
            column = at;
            low = high = value;
        }
        low = std::min(low, value);
        high = std::max(high, value);
        last = value;
    }
    flush();
    // The last value holds until the history ends, so the curve doesn't stop at the last sample.
    if (column >= 0) points.push_back({layout.xOf(history.endUs()), y_of(last)});
    return points;
}

void drawAnalog(Canvas& canvas, const TimelineLayout& layout, const Lane& lane,
                const InputHistory& history, const AnalogHistory& analog) {
    const bool centred = analog.byte.coding != common::ByteCoding::plain;
    // Leaves 3 pixels free above and below, so curves of neighbouring lanes don't touch.
    const double inner = lane.height - 6;
    const double bottom = lane.top + 3 + inner;
    const double middle = lane.top + 3 + inner / 2;
    if (centred)
        canvas.horizontalLine(layout.plot_left, layout.width, middle, CENTRE_LINE, "centre");
    const auto y_of = [&](double value) {
        // In a lane 40 high, inner is 34: a centred value of 64 lies 64 / 128 x 17 = 8.5 pixels
        // above the middle, and a plain 255 reaches the top margin.
        return centred ? middle - value / 128.0 * (inner / 2) : bottom - value / 255.0 * inner;
    };
    const std::vector<Point> points = curvePoints(layout, history, analog, y_of);
    canvas.curve(points, CURVE, "value");
}

}  // namespace

// Maps start_us to plot_left and end_us to width. With 0 to 1,000,000 us over 72 to 872, 500,000
// lands at 472. Times outside the span give positions outside the plot, so callers clip where it
// matters.
double TimelineLayout::xOf(double time_us) const {
    const double span = static_cast<double>(std::max<Micros>(end_us - start_us, 1));
    return plot_left + (time_us - static_cast<double>(start_us)) * (width - plot_left) / span;
}

TimelineLayout layoutTimeline(const InputHistory& history, const FrameGrid& grid,
                              std::optional<int> width, std::optional<Micros> start_us,
                              std::optional<Micros> end_us) {
    TimelineLayout layout;
    layout.start_us = start_us.value_or(history.firstUs());
    // An empty or reversed span becomes one microsecond long, which keeps frames above zero for
    // the division below.
    layout.end_us = std::max(end_us.value_or(history.endUs()), layout.start_us + 1);
    layout.plot_left = LABEL_WIDTH;
    const double frames = static_cast<double>(layout.end_us - layout.start_us) / grid.frameUs();
    if (width) {
        layout.width = *width;
    } else {
        // 600 frames want 1200 pixels and get a picture 1272 wide; 100 frames want 200 and are
        // raised to 800, so 872.
        const double wanted = std::ceil(frames * PIXELS_PER_FRAME);
        layout.width =
            LABEL_WIDTH + static_cast<int>(std::clamp<double>(wanted, MIN_DEFAULT_PLOT_WIDTH,
                                                              TIMELINE_MAX_WIDTH - LABEL_WIDTH));
    }
    layout.height = RULER_HEIGHT + lanesHeight(history) + BOTTOM_MARGIN;
    // Taken from the final width, since a given width or the clamp can move the scale away from
    // PIXELS_PER_FRAME.
    layout.pixels_per_frame = (layout.width - layout.plot_left) / frames;
    return layout;
}

void drawTimeline(Canvas& canvas, const TimelineLayout& layout, const InputHistory& history,
                  const FrameGrid& grid) {
    canvas.box(0, 0, layout.width, layout.height, BACKGROUND, "background", {});
    double top = RULER_HEIGHT;
    std::size_t index = 0;
    std::vector<Lane> lanes;
    const auto addLane = [&](std::string_view name, int height) {
        lanes.push_back({top, double(height)});
        drawLane(canvas, layout, lanes.back(), index++, name);
        top += height;
    };
    for (const ButtonHistory& button : history.buttons) addLane(button.name, BUTTON_LANE_HEIGHT);
    for (const AnalogHistory& axis : history.axes) addLane(axis.byte.name, ANALOG_LANE_HEIGHT);
    for (const AnalogHistory& trigger : history.triggers) {
        addLane(trigger.byte.name, ANALOG_LANE_HEIGHT);
    }
    // Comes after the lanes, whose filled boxes would cover the grid, and before the presses and
    // curves, which must stay on top.
    drawFrameGrid(canvas, layout, grid);
    drawSeconds(canvas, layout);
    // Counts through lanes in the order they were added above: buttons, axes, triggers. Changing
    // one order without the other would put data under the wrong name.
    std::size_t lane = 0;
    for (const ButtonHistory& button : history.buttons) {
        drawPresses(canvas, layout, lanes[lane++], button, grid);
    }
    for (const auto* analogs : {&history.axes, &history.triggers}) {
        for (const AnalogHistory& analog : *analogs) {
            drawAnalog(canvas, layout, lanes[lane++], history, analog);
        }
    }
}

}  // namespace ostrel::practice
