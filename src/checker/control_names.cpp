#include "control_names.h"

#include <algorithm>
#include <array>
#include <vector>

namespace ostrel::checker {

namespace {

struct ConsoleControls {
    std::string_view type;
    std::vector<std::string_view> buttons;
    std::vector<std::string_view> axes;
    std::vector<std::string_view> triggers;
};

const std::array<ConsoleControls, 4>& consoles() {
    static const std::array<ConsoleControls, 4> table = {{
        {"nes", {"a", "b", "select", "start", "up", "down", "left", "right"}, {}, {}},
        {"snes",
         {"b", "y", "select", "start", "up", "down", "left", "right", "a", "x", "l", "r"},
         {},
         {}},
        {"n64",
         {"a", "b", "z", "start", "up", "down", "left", "right", "l", "r", "cup", "cdown",
          "cleft", "cright"},
         {"stick_x", "stick_y"},
         {}},
        {"gamecube",
         {"start", "y", "x", "b", "a", "l", "r", "z", "up", "down", "right", "left"},
         {"lstick_x", "lstick_y", "cstick_x", "cstick_y"},
         {"trig_l", "trig_r"}},
    }};
    return table;
}

const ConsoleControls* controlsOf(std::string_view type) {
    for (const auto& console : consoles()) {
        if (console.type == type) return &console;
    }
    return nullptr;
}

bool contains(const std::vector<std::string_view>& names, std::string_view name) {
    return std::find(names.begin(), names.end(), name) != names.end();
}

}  // namespace

bool isButtonName(std::string_view type, std::string_view name) {
    const auto* controls = controlsOf(type);
    return controls && contains(controls->buttons, name);
}

bool isAxisName(std::string_view type, std::string_view name) {
    const auto* controls = controlsOf(type);
    return controls && contains(controls->axes, name);
}

bool isTriggerName(std::string_view type, std::string_view name) {
    const auto* controls = controlsOf(type);
    return controls && contains(controls->triggers, name);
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
