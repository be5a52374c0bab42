/*
 * Formats the progress of a render as one line of text: a bar and frame count from clamped
 * numbers, followed by speed and time left when these can be worked out.
 */
#include "progress_bar.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace ostrel::record {

namespace {
constexpr int BAR_WIDTH = 20;
}

std::string clockText(double seconds) {
    // Rounding comes before the split into units, so 59.6 gives 1:00 and not 0:60.
    const auto whole = static_cast<long long>(std::max(0.0, std::round(seconds)));
    char text[32];
    if (whole >= 3600) {
        std::snprintf(text, sizeof text, "%lld:%02lld:%02lld", whole / 3600, whole / 60 % 60,
                      whole % 60);
    } else {
        std::snprintf(text, sizeof text, "%lld:%02lld", whole / 60, whole % 60);
    }
    return text;
}

std::string progressLine(std::int64_t done, std::int64_t total, double elapsed_seconds, int fps) {
    // These limits prevent a division by zero and keep the bar between 0 and 20 marks, so the dash
    // count cannot go negative.
    total = std::max<std::int64_t>(total, 1);
    done = std::clamp<std::int64_t>(done, 0, total);
    // Rounded down, so the bar is full only when every frame is done.
    const auto filled = static_cast<int>(done * BAR_WIDTH / total);
    std::string line(1, '[');
    line.append(static_cast<std::size_t>(filled), '#');
    line.append(static_cast<std::size_t>(BAR_WIDTH - filled), '-');
    line += ']';
    line += "  ";
    line += std::to_string(done);
    line += '/';
    line += std::to_string(total);
    line += " frames";
    if (done == 0 || elapsed_seconds <= 0 || fps <= 0) return line;
    // At 60 fps, 1800 of 3600 frames in 10 seconds is 30 seconds of play, hence 3.0x, with 10
    // seconds left.
    const double speed = static_cast<double>(done) / fps / elapsed_seconds;
    const double left = elapsed_seconds * static_cast<double>(total - done) / done;
    char figures[64];
    std::snprintf(figures, sizeof figures, "  %.1fx real time  %s left", speed,
                  clockText(left).c_str());
    return line + figures;
}

}  // namespace ostrel::record
