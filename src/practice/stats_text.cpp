/*
 * Turns the figures of a recording into lines of plain text for a report. statsText builds three
 * heading lines and then adds a table for buttons, one for sticks and one for triggers. Each table
 * is first collected as rows of cells, header included, and alignedTable then pads the cells so
 * that the columns line up. Fractional numbers pass through decimals, and the precision of frame
 * counts depends on whether the grid is aligned.
 */
#include <algorithm>
#include <cstdio>

#include "stats_format.h"

namespace ostrel::practice {

namespace {

const std::string NONE = "-";

// Columns padded to their widest cell: the first to the left, the others to
// the right, two spaces apart.
std::vector<std::string> alignedTable(const std::vector<std::vector<std::string>>& rows) {
    std::vector<std::size_t> widths;
    for (const auto& row : rows) {
        // Rows may differ in length, so the list of widths grows to the longest row seen so far;
        // new entries start at zero.
        widths.resize(std::max(widths.size(), row.size()));
        for (std::size_t c = 0; c < row.size(); ++c) widths[c] = std::max(widths[c], row[c].size());
    }
    std::vector<std::string> lines;
    // Padding needs a second pass, because even the last row may still widen a column.
    for (const auto& row : rows) {
        std::string line;
        for (std::size_t c = 0; c < row.size(); ++c) {
            const std::string padding(widths[c] - row[c].size(), ' ');
            if (c > 0) line += "  ";
            line += c == 0 ? row[c] + padding : padding + row[c];
        }
        while (!line.empty() && line.back() == ' ') line.pop_back();
        lines.push_back(line);
    }
    return lines;
}

std::string decimals(double value, int places) {
    char text[64];
    // snprintf cuts an overlong number at 63 characters instead of writing past the buffer.
    std::snprintf(text, sizeof text, "%.*f", places, value);
    return text;
}

std::string optionalMs(const std::optional<Micros>& us) {
    return us ? millisecondsText(*us) : NONE;
}

std::string optionalFrames(const std::optional<double>& frames, const FrameGrid& grid) {
    return frames ? framesText(*frames, grid) : NONE;
}

// The cells match the headings in buttonTable by position alone, so a new figure must go into both
// places at the same index.
std::vector<std::string> buttonRow(const ButtonFigures& b, const FrameGrid& grid) {
    return {std::string(b.name),
            std::to_string(b.presses),
            millisecondsText(b.held_us),
            framesText(b.held_frames, grid),
            optionalMs(b.shortest_us),
            optionalFrames(b.shortest_frames, grid),
            optionalMs(b.longest_us),
            optionalFrames(b.longest_frames, grid),
            optionalMs(b.shortest_gap_us),
            optionalFrames(b.shortest_gap_frames, grid),
            std::to_string(b.mash_per_second)};
}

std::vector<std::string> buttonTable(const RecordingFigures& figures, const FrameGrid& grid) {
    std::vector<std::vector<std::string>> rows = {
        {"button", "presses", "held ms", "held f", "shortest ms", "shortest f", "longest ms",
         "longest f", "shortest gap ms", "gap f", "mash /s"}};
    for (const ButtonFigures& button : figures.buttons) rows.push_back(buttonRow(button, grid));
    return alignedTable(rows);
}

std::vector<std::string> stickTable(const RecordingFigures& figures) {
    std::vector<std::string> header = {"stick", "deadzone", "rest ms"};
    // Headings come from DIRECTIONS and the cells below from direction_us, so the two must keep
    // the same order and length.
    for (const std::string_view direction : DIRECTIONS) header.emplace_back(direction);
    header.emplace_back("largest");
    std::vector<std::vector<std::string>> rows = {header};
    for (const StickFigures& stick : figures.sticks) {
        std::vector<std::string> row = {stick.name, std::to_string(stick.deadzone),
                                        millisecondsText(stick.rest_us)};
        for (const Micros us : stick.direction_us) row.push_back(millisecondsText(us));
        row.push_back(std::to_string(stick.largest_deflection));
        rows.push_back(row);
    }
    return alignedTable(rows);
}

std::vector<std::string> triggerTable(const RecordingFigures& figures) {
    std::vector<std::vector<std::string>> rows = {{"trigger", "presses beyond half", "largest"}};
    for (const TriggerFigures& trigger : figures.triggers) {
        rows.push_back({std::string(trigger.name), std::to_string(trigger.presses),
                        std::to_string(trigger.largest)});
    }
    return alignedTable(rows);
}

std::string gridLine(const FrameGrid& grid) {
    std::string line = "Frames: " + std::to_string(grid.fps()) + " a second (" +
                       decimals(grid.frameUs() / 1000, 3) + " ms)";
    // Without alignment there is no origin to report, and returning here keeps the offset below
    // from being dereferenced.
    if (!grid.aligned()) return line + ", frames counted as fractions of a frame";
    return line + ", frame 0 starts at " + decimals(grid.originUs() / 1000, 3) + " ms (" +
           decimals(*grid.offsetMs(), 3) +
           " ms after the first press); whole frames counted as the game sees them";
}

void append(std::vector<std::string>& lines, const std::vector<std::string>& more) {
    // The empty line sets the table apart from what stands above it.
    lines.emplace_back();
    lines.insert(lines.end(), more.begin(), more.end());
}

}  // namespace

std::string millisecondsText(Micros us) {
    // Three decimals keep single microseconds: 16667 becomes 16.667.
    return decimals(static_cast<double>(us) / 1000.0, 3);
}

std::string framesText(double frames, const FrameGrid& grid) {
    // An aligned grid counts whole frames, so 3 prints as 3; otherwise two decimals show the
    // fraction, as in 2.50.
    return decimals(frames, grid.aligned() ? 0 : 2);
}

std::vector<std::string> statsText(const std::string& title, const RecordingFigures& figures,
                                   const FrameGrid& grid) {
    const Micros length = figures.end_us - figures.from_us;
    std::vector<std::string> lines = {
        title + ": " + figures.console + ", " + millisecondsText(length) + " ms from " +
            millisecondsText(figures.from_us) + " ms",
        "Packets: " + std::to_string(figures.packets) + ", " +
            decimals(figures.packets_per_second, 1) + " a second (one every " +
            millisecondsText(figures.period_us) + " ms); largest gap " +
            millisecondsText(figures.largest_gap_us) + " ms",
        gridLine(grid)};
    // The button table appears even without buttons, as a bare header, while the other two are
    // left out when empty.
    append(lines, buttonTable(figures, grid));
    if (!figures.sticks.empty()) append(lines, stickTable(figures));
    if (!figures.triggers.empty()) append(lines, triggerTable(figures));
    return lines;
}

}  // namespace ostrel::practice
