#pragma once

#include <optional>
#include <string>
#include <vector>

#include "adapter_stream.h"
#include "common/result.h"

// The simulator's command line.
namespace ostrel::adapter_sim {

struct Options {
    std::string link_path;               // --link: where the device appears
    StreamPlan plan;                     // what is sent (--console, --play, --menu, ...)
    std::string play_path;               // --play: script file, loaded by the caller
    std::optional<double> unplug_every;  // seconds plugged in before each unplug
    double unplug_for = 1.0;             // seconds unplugged before replugging
    std::optional<double> duration;      // seconds until the simulator exits
    bool help = false;
};

// `args` without the program name; the error names what was not understood.
common::Result<Options> parseOptions(const std::vector<std::string>& args);

std::string usageText();

}  // namespace ostrel::adapter_sim
