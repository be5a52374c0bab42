#pragma once

#include <string_view>

#include "common/game_console/game_console.h"

// Which control names each console feeds, for telling skin authors about
// elements that would never move.
namespace ostrel::checker {

// True when a counter of that name can ever count on the console; stick
// counters ("lstick_x+") count only with a threshold.
bool counterCanCount(common::Console console, std::string_view name, bool has_threshold);

// True for "<axis>+" or "<axis>-" of the console.
bool isStickCounterName(common::Console console, std::string_view name);

// True when a rangebutton or analog of that name ever gets a value.
bool feedsRangebutton(common::Console console, std::string_view name);
bool feedsAnalog(common::Console console, std::string_view name);

}  // namespace ostrel::checker
