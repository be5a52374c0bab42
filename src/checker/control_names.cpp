#include "control_names.h"

#include <algorithm>

#include "skin/controls.h"

namespace ostrel::checker {

namespace {

bool contains(std::span<const std::string_view> names, std::string_view name) {
    return std::find(names.begin(), names.end(), name) != names.end();
}

}  // namespace

bool isButtonName(std::string_view type, std::string_view name) {
    const auto bits = skin::buttonBits(type);
    return std::any_of(bits.begin(), bits.end(),
                       [&](const skin::ButtonBit& bit) { return name == bit.name; });
}

bool isAxisName(std::string_view type, std::string_view name) {
    return contains(skin::stickAxes(type), name);
}

bool isTriggerName(std::string_view type, std::string_view name) {
    return contains(skin::triggers(type), name);
}

bool isStickCounterName(std::string_view type, std::string_view name) {
    if (name.size() < 2) return false;
    const char sign = name.back();
    return (sign == '+' || sign == '-') && isAxisName(type, name.substr(0, name.size() - 1));
}

bool counterCanCount(std::string_view type, std::string_view name, bool has_threshold) {
    if (isButtonName(type, name)) return true;
    return has_threshold && isStickCounterName(type, name);
}

}  // namespace ostrel::checker
