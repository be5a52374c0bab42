#pragma once

#include <optional>
#include <string>
#include <vector>

#include "stream_run.h"
#include "tap_check.h"

// The figures as they are printed, and each target of the latency work
// judged met or not met against them.
namespace ostrel::e2e {

struct LatencySummary {
    int samples = 0;
    int missed = 0;
    double median = 0, p95 = 0, p99 = 0, max = 0;  // ms; a missed sample counts as endless
};

LatencySummary summarise(const StreamResult& stream);

void printStream(const StreamResult& stream);
void printTaps(const TapResult& taps);

// Every figure of a full run, each absent when its part was not run.
struct Figures {
    std::optional<StreamResult> idle_small, idle_large;
    std::optional<StreamResult> steady, console, busy, delayed, steady_large;
    std::vector<TapResult> taps;
    std::string small_skin = "640x480";  // what the idle and steady streams ran on
};

// Prints one line per target; returns how many were not met.
int printTargets(const Figures& figures);

}  // namespace ostrel::e2e
