#pragma once

#include <bitset>

#include "common/result.h"
#include "option_table.h"

// Which options go together: the recording commands exclude one another,
// and most of their options serve only some of them.
namespace ostrel::app {

enum class RecordingMode { None, Record, Replay, Render, Stats, Timeline, Preview };

// The options given on a command line.
using GivenOptions = std::bitset<OPTION_COUNT>;

inline bool given(const GivenOptions& options, OptionId id) {
    return options.test(static_cast<std::size_t>(id));
}

// The recording command the options ask for, or the error that says which
// rule they break. `has_output` tells whether --output names anything.
common::Result<RecordingMode> recordingMode(const GivenOptions& options, bool has_output);

}  // namespace ostrel::app
