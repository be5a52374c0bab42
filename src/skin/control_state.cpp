#include <array>
#include <string_view>

#include "controls.h"
#include "skin.h"

// What one controller packet writes into a skin, and the press counters.
namespace ostrel::skin {

namespace {

// One byte of the packet, eight characters from `index` on.
unsigned int byteAt(const std::string& packet, size_t index) {
    return getint(std::string_view(packet).substr(index, 8));
}

void setButtons(Skin& skin, const std::string& packet, std::span<const ButtonBit> bits) {
    for (const ButtonBit& bit : bits) skin.setButtonValue(bit.name, packet[bit.index]);
}

void parseN64(Skin& skin, const std::string& packet) {
    setButtons(skin, packet, buttonBits("n64"));
    skin.setStickXValue("stick_x", static_cast<int>(byteAt(packet, 16)));
    skin.setStickYValue("stick_y", static_cast<int>(byteAt(packet, 24)));
}

void parseGameCube(Skin& skin, const std::string& packet) {
    setButtons(skin, packet, buttonBits("gamecube"));
    // Stick bytes are centred on 128; trigger bytes start at 0.
    const int lstick_x = static_cast<int>(byteAt(packet, 16)) - 128;
    const int lstick_y = static_cast<int>(byteAt(packet, 24)) - 128;
    const int cstick_x = static_cast<int>(byteAt(packet, 32)) - 128;
    const int cstick_y = static_cast<int>(byteAt(packet, 40)) - 128;
    const int trig_l = static_cast<int>(byteAt(packet, 48));
    const int trig_r = static_cast<int>(byteAt(packet, 56));
    skin.setStickXValue("lstick_x", lstick_x);
    skin.setStickYValue("lstick_y", lstick_y);
    skin.setStickXValue("cstick_x", cstick_x);
    skin.setStickYValue("cstick_y", cstick_y);
    skin.setAnalogValue("trig_l", trig_l);
    skin.setAnalogValue("trig_r", trig_r);
    skin.setRangebuttonValue("lstick_x", lstick_x);
    skin.setRangebuttonValue("lstick_y", lstick_y);
    skin.setRangebuttonValue("cstick_x", cstick_x);
    skin.setRangebuttonValue("cstick_y", cstick_y);
    skin.setRangebuttonValue("trig_l", trig_l);
    skin.setRangebuttonValue("trig_r", trig_r);
}

// N64 bytes of 128..255 are negative deflections; GameCube values arrive
// already centred and pass unchanged.
int signedAxis(int value) {
    return value >= 128 ? value - 256 : value;
}

// Stick counters are named after an axis and a direction, "lstick_x+" or
// "lstick_x-", and count entries past the threshold in that direction.
void countStick(std::vector<Counter>& counters, const std::string& axis, int value) {
    const std::string plus = axis + "+";
    const std::string minus = axis + "-";
    for (Counter& counter : counters) {
        if (!counter.threshold) continue;
        int deflection = 0;
        if (counter.name == plus) {
            deflection = value;
        } else if (counter.name == minus) {
            deflection = -value;
        } else {
            continue;
        }
        if (deflection >= *counter.threshold) {
            counter.setPressedAnalog();
            counter.setPressed();
        } else {
            counter.setReleasedAnalog();
            counter.setReleased();
        }
    }
}

// Only the GameCube triggers feed "l" and "r" counters an analog flag.
const char* triggerCounterName(const std::string& control) {
    if (control == "trig_l") return "l";
    if (control == "trig_r") return "r";
    return nullptr;
}

}  // namespace

unsigned int getint(std::string_view bits) {
    unsigned int result = 0;
    for (char bit : bits) result = result * 2 + (bit == '1' ? 1 : 0);
    return result;
}

void Skin::setButtonValue(const std::string& control, char value) {
    for (Button& button : buttons) {
        if (button.name != control) continue;
        // Only a press latches: a button held across frames shows its
        // release in the very next frame.
        if (value == '1' && button.value != '1') button.latched = true;
        button.value = value;
    }
    for (Counter& counter : counters) {
        if (counter.name != control) continue;
        if (value == '1') {
            counter.setPressed();
        } else {
            counter.setReleased();
        }
    }
}

void Skin::setRangebuttonValue(const std::string& control, int value) {
    for (Rangebutton& rangebutton : rangebuttons) {
        if (rangebutton.name != control) continue;
        const bool was_pressed = rangebutton.pressed();
        rangebutton.value = value;
        if (!was_pressed && rangebutton.pressed()) rangebutton.latched = true;
    }
}

void Skin::setStickXValue(const std::string& axis, int value) {
    value = signedAxis(value);
    for (Stick& stick : sticks) {
        if (stick.xname == axis) stick.xvalue = value;
    }
    countStick(counters, axis, value);
}

void Skin::setStickYValue(const std::string& axis, int value) {
    value = signedAxis(value);
    for (Stick& stick : sticks) {
        if (stick.yname == axis) stick.yvalue = value;
    }
    countStick(counters, axis, value);
}

void Skin::setAnalogValue(const std::string& control, int value) {
    for (Analog& analog : analogs) {
        if (analog.name == control) analog.value = value;
    }
    const char* counter_name = triggerCounterName(control);
    if (!counter_name) return;
    for (Counter& counter : counters) {
        if (!counter.threshold || counter.name != counter_name) continue;
        // The digital flag of a trigger counter follows the L or R bit instead.
        if (value >= *counter.threshold) {
            counter.setPressedAnalog();
        } else {
            counter.setReleasedAnalog();
        }
    }
}

void Skin::resetCounters() {
    for (Counter& counter : counters) counter.reset();
}

bool Skin::releaseLatches() {
    bool only_latched = false;
    for (Button& button : buttons) {
        only_latched = only_latched || (button.latched && button.value != '1');
        button.latched = false;
    }
    for (Rangebutton& rangebutton : rangebuttons) {
        only_latched = only_latched || (rangebutton.latched && !rangebutton.pressed());
        rangebutton.latched = false;
    }
    return only_latched;
}

void Skin::parsePacket(const std::string& packet) {
    if (type == "nes" && packet.size() == 8) {
        setButtons(*this, packet, buttonBits("nes"));
    } else if (type == "snes" && packet.size() == 16) {
        setButtons(*this, packet, buttonBits("snes"));
    } else if (type == "n64" && packet.size() == 32) {
        parseN64(*this, packet);
    } else if (type == "gamecube" && packet.size() == 64) {
        parseGameCube(*this, packet);
    }
}

bool Rangebutton::pressed() const {
    // Bounds are fractions of a full stick deflection, triggers included.
    constexpr double scale = 128.0;
    if (!_from && !to) return false;
    if (_from && value < *_from * scale) return false;
    if (to && value > *to * scale) return false;
    return true;
}

}  // namespace ostrel::skin
