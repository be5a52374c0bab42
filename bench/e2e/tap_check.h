#pragma once

#include <optional>

#include "counter_reader.h"
#include "stream_run.h"

// One-poll taps of "a" (one packet pressed, the next ones released) at the
// line rate, in two runs: back to back, where the counter must count every
// tap although several fall between two frames; and spaced by 45-65 ms of
// released packets, where every tap must show in at least one frame (each
// frame's pixel is read as the program puts it on screen).
namespace ostrel::e2e {

struct TapResult {
    Console console = Console::nes;
    int taps = 0;
    std::optional<long> rapid_count;   // the counter after the back-to-back run
    std::optional<long> spaced_count;  // the counter after both runs
    int spaced_seen = 0;               // spaced taps drawn pressed in at least one frame
    int spaced_late_reads = 0;         // pixel reads that came two or more frames late
    double rapid_frames_pressed = 0;   // share of frames during the back-to-back run showing "a"
    double seconds = 0;
};

TapResult runTaps(StreamContext& context, CounterReader& counter, int taps);

}  // namespace ostrel::e2e
