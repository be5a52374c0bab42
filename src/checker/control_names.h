#pragma once

#include <string>
#include <string_view>

// Which control names each console feeds, for telling skin authors about
// elements that would never move.
namespace ostrel::checker {

bool isButtonName(std::string_view type, std::string_view name);
bool isAxisName(std::string_view type, std::string_view name);
bool isTriggerName(std::string_view type, std::string_view name);

// True when a counter of that name can ever count on the console; stick
// counters ("lstick_x+") count only with a threshold.
bool counterCanCount(std::string_view type, std::string_view name, bool has_threshold);

// True for "<axis>+" or "<axis>-" of the console.
bool isStickCounterName(std::string_view type, std::string_view name);

}  // namespace ostrel::checker
