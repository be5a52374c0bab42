/*
 * Tells which control names can move or count an element on a console, by looking them up in the
 * shared console tables.
 */
#include "control_names.h"

namespace ostrel::checker {

using common::Console;

bool isStickCounterName(Console console, std::string_view name) {
    // A sign needs a name before it, so "+" alone is refused, and back() must not be called on
    // empty text.
    if (name.size() < 2) return false;
    const char sign = name.back();
    return (sign == '+' || sign == '-') &&
           common::isAxisName(console, name.substr(0, name.size() - 1));
}

bool counterCanCount(Console console, std::string_view name, bool has_threshold) {
    if (common::isButtonName(console, name)) return true;
    return has_threshold && isStickCounterName(console, name);
}

bool feedsRangebutton(Console console, std::string_view name) {
    // A console that feeds no rangebuttons answers no even for its real axes and triggers.
    if (!common::consoleInfo(console).feeds_rangebuttons) return false;
    return common::isAxisName(console, name) || common::isTriggerName(console, name);
}

bool feedsAnalog(Console console, std::string_view name) {
    return common::isTriggerName(console, name);
}

}  // namespace ostrel::checker
