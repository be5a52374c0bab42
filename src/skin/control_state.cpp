/*
 * Writes one controller packet, a text with one character per bit, into a skin. parsePacket()
 * takes the console's layout and passes each control's value to the setters, which update the
 * elements and press counters of that name. observeInputs() reads the same packet separately for
 * the input histories and trails, and tells whether what they show has changed. Both drop a packet
 * of the wrong length whole, and the helpers rely on that, as they index the packet without checks
 * of their own. A press also latches its button until releaseLatches(), so that one that ends
 * before then is not lost.
 */
#include <array>
#include <cstdlib>
#include <optional>
#include <string_view>

#include "common/game_console/game_console.h"
#include "skin.h"

// What one controller packet writes into a skin, and the press counters.
namespace ostrel::skin {

namespace {

using common::ConsoleInfo;

// One analog byte of the packet, eight characters from its first bit on.
int analogValue(const std::string& packet, const common::AnalogByte& byte) {
    // Eight bits give a raw value of 0 to 255, which the byte's coding then turns into the
    // control's value.
    const unsigned int bits = getint(std::string_view(packet).substr(byte.first_bit, 8));
    return common::decodeAnalogByte(bits, byte.coding);
}

// Every button is written with every packet, whether it changed or not; setButtonState() itself
// tells a new press from a held one when it latches.
void setButtons(Skin& skin, const std::string& packet, const ConsoleInfo& info) {
    for (const common::ButtonBit& bit : info.buttons) {
        const bool pressed = packet[bit.index] == '1';
        skin.setButtonState(std::string(bit.name),
                            pressed ? ButtonState::pressed : ButtonState::released);
    }
}

void setSticks(Skin& skin, const std::string& packet, const ConsoleInfo& info) {
    for (const common::StickBytes& stick : info.sticks) {
        skin.setStickXValue(std::string(stick.x.name), analogValue(packet, stick.x));
        skin.setStickYValue(std::string(stick.y.name), analogValue(packet, stick.y));
    }
}

void setTriggers(Skin& skin, const std::string& packet, const ConsoleInfo& info) {
    for (const common::AnalogByte& trigger : info.triggers) {
        skin.setAnalogValue(std::string(trigger.name), analogValue(packet, trigger));
    }
}

// After the sticks and triggers, and with the same values.
void setReadouts(Skin& skin, const std::string& packet, const ConsoleInfo& info) {
    // A readout whose name matches no stick axis or trigger keeps the value it had.
    for (Readout& readout : skin.readouts) {
        for (const common::StickBytes& stick : info.sticks) {
            if (readout.name == stick.x.name) readout.value = analogValue(packet, stick.x);
            if (readout.name == stick.y.name) readout.value = analogValue(packet, stick.y);
        }
        for (const common::AnalogByte& trigger : info.triggers) {
            if (readout.name == trigger.name) readout.value = analogValue(packet, trigger);
        }
    }
}

// The edge belongs to the deadzone and values outside it are not rescaled: with a deadzone of 15,
// both 15 and -15 become 0, while 16 stays 16.
int withinDeadzone(int value, int deadzone) {
    return std::abs(value) <= deadzone ? 0 : value;
}

// The trail's stick position in this packet, its deadzone applied as the
// stick image's is. False when its names are not one of the console's sticks.
bool observeTrail(Trail& trail, const std::string& packet, const ConsoleInfo& info,
                  Micros arrival_us, std::span<const int> deadzones) {
    for (std::size_t i = 0; i < info.sticks.size(); ++i) {
        const common::StickBytes& stick = info.sticks[i];
        // Both axes must belong to the same stick; a trail that mixes the axes of two sticks is
        // not fed.
        if (trail.xname != stick.x.name || trail.yname != stick.y.name) continue;
        // Deadzones are matched to sticks by their place in the console's list, and a stick beyond
        // the end of the given ones has none.
        const int deadzone = i < deadzones.size() ? deadzones[i] : 0;
        const StickSample position{withinDeadzone(analogValue(packet, stick.x), deadzone),
                                   withinDeadzone(analogValue(packet, stick.y), deadzone)};
        return trail.path.observe(position, arrival_us);
    }
    return false;
}

void setRangebuttons(Skin& skin, const std::string& packet, const ConsoleInfo& info) {
    // On a console without this flag the range buttons keep their values, whatever the packet
    // holds.
    if (!info.feeds_rangebuttons) return;
    for (const common::StickBytes& stick : info.sticks) {
        skin.setRangebuttonValue(std::string(stick.x.name), analogValue(packet, stick.x));
        skin.setRangebuttonValue(std::string(stick.y.name), analogValue(packet, stick.y));
    }
    for (const common::AnalogByte& trigger : info.triggers) {
        skin.setRangebuttonValue(std::string(trigger.name), analogValue(packet, trigger));
    }
}

// Stick counters are named after an axis and a direction, "lstick_x+" or
// "lstick_x-", and count entries past the threshold in that direction.
void countStick(std::vector<Counter>& counters, const std::string& axis, int value) {
    const std::string plus = axis + "+";
    const std::string minus = axis + "-";
    for (Counter& counter : counters) {
        // Without a threshold there is nothing to compare with, so the counter is left untouched.
        if (!counter.threshold) continue;
        int deflection = 0;
        if (counter.name == plus) {
            deflection = value;
        } else if (counter.name == minus) {
            deflection = -value;
        } else {
            continue;
        }
        // With a threshold of 64 and a value of -70, the "-" counter sees a deflection of 70 and
        // is pressed, while the "+" counter sees -70 and is released. The threshold itself already
        // counts as pressed.
        if (deflection >= *counter.threshold) {
            // Both flags move together here, since the axis value is the sole source for a stick
            // counter.
            counter.setPressedAnalog();
            counter.setPressed();
        } else {
            counter.setReleasedAnalog();
            counter.setReleased();
        }
    }
}

// The button counter a trigger feeds an analog flag, as the console table
// names it; empty for a control that is no trigger or feeds none.
std::string_view triggerCounterName(const ConsoleInfo& console, const std::string& control) {
    for (const common::AnalogByte& trigger : console.triggers) {
        if (trigger.name == control) return trigger.counter;
    }
    return {};
}

}  // namespace

// The first character is the highest bit, so "00000101" gives 5. Any character but '1' counts as
// 0, and an empty text gives 0.
unsigned int getint(std::string_view bits) {
    unsigned int result = 0;
    for (char bit : bits) result = result * 2 + (bit == '1' ? 1 : 0);
    return result;
}

void Skin::setButtonState(const std::string& control, ButtonState state) {
    const bool pressed = state == ButtonState::pressed;
    for (Button& button : buttons) {
        if (button.name != control) continue;
        // Only a press latches: a button held across frames shows its
        // release in the very next frame.
        if (pressed && button.state != ButtonState::pressed) button.latched = true;
        button.state = state;
    }
    for (Counter& counter : counters) {
        if (counter.name != control) continue;
        if (pressed) {
            // Called again with each packet while the button is held, not just when it goes down.
            counter.setPressed();
        } else {
            counter.setReleased();
        }
    }
}

void Skin::setRangebuttonValue(const std::string& control, int value) {
    for (Rangebutton& rangebutton : rangebuttons) {
        if (rangebutton.name != control) continue;
        // Asked before the new value is stored, because pressed() is worked out from the value.
        // Only the step from outside the range to inside it latches.
        const bool was_pressed = rangebutton.pressed();
        rangebutton.value = value;
        if (!was_pressed && rangebutton.pressed()) rangebutton.latched = true;
    }
}

void Skin::setStickXValue(const std::string& axis, int value) {
    for (Stick& stick : sticks) {
        if (stick.xname == axis) stick.xvalue = value;
    }
    countStick(counters, axis, value);
}

void Skin::setStickYValue(const std::string& axis, int value) {
    for (Stick& stick : sticks) {
        if (stick.yname == axis) stick.yvalue = value;
    }
    // Both axes share the counters: the axis name with its sign picks the right one.
    countStick(counters, axis, value);
}

void Skin::setAnalogValue(const std::string& control, int value) {
    for (Analog& analog : analogs) {
        if (analog.name == control) analog.value = value;
    }
    // A trigger's counter goes by another key than the trigger's own name, so the console table
    // has to be asked for it.
    const std::string_view counter_name = triggerCounterName(consoleEntry(), control);
    // Without this return, a control that feeds no counter would match counters with an empty
    // name.
    if (counter_name.empty()) return;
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
    input_rows.clear();
    for (Trail& trail : trails) {
        trail.path.clear();
        // Marked as not drawn, just as after a new position, since the path has changed by being
        // emptied.
        trail.drawn = false;
    }
}

bool Skin::observeInputs(const std::string& packet, Micros arrival_us,
                         std::span<const int> deadzones) {
    const ConsoleInfo& info = consoleEntry();
    if (packet.size() != info.packet_length) return false;
    bool changed = false;
    if (!histories.empty()) {
        // A copy, taken before observe() can change the front row, so that the old and new times
        // can be compared below.
        const std::optional<InputRow> top =
            input_rows.rows().empty() ? std::nullopt : std::optional(input_rows.rows().front());
        // The first row always counts as a change. That also protects the loop below: without a
        // previous row, changed is already true there and top is not dereferenced.
        changed = input_rows.observe(inputRowLabel(info, packet, deadzones), arrival_us) || !top;
        // The newest row's frame count grows while its state holds.
        const InputRow& now = input_rows.rows().front();
        // Each history has its own frame rate, so the same stretch of time can add a frame in one
        // and none in another.
        for (const History& history : histories) {
            changed = changed || framesBetween(top->start_us, top->end_us, history.fps) !=
                                     framesBetween(now.start_us, now.end_us, history.fps);
        }
    }
    for (Trail& trail : trails) {
        // Called for every trail, even when a change is already known, because each has to record
        // its position.
        if (observeTrail(trail, packet, info, arrival_us, deadzones)) {
            trail.drawn = false;
            changed = true;
        }
    }
    return changed;
}

bool Skin::releaseLatches() {
    bool only_latched = false;
    for (Button& button : buttons) {
        // Tested before the latch is cleared. A button pressed and released since the last call is
        // latched but no longer pressed, which gives true; one still held gives false. True thus
        // means that some control was held up by its latch alone.
        only_latched = only_latched || (button.latched && button.state != ButtonState::pressed);
        button.latched = false;
    }
    for (Rangebutton& rangebutton : rangebuttons) {
        only_latched = only_latched || (rangebutton.latched && !rangebutton.pressed());
        rangebutton.latched = false;
    }
    return only_latched;
}

void Skin::parsePacket(const std::string& packet) {
    const ConsoleInfo& info = consoleEntry();
    if (packet.size() != info.packet_length) return;
    // The order matters only for the readouts, which come last; each setter reads its own bits
    // from the packet.
    setButtons(*this, packet, info);
    setSticks(*this, packet, info);
    setTriggers(*this, packet, info);
    setRangebuttons(*this, packet, info);
    setReadouts(*this, packet, info);
}

bool Rangebutton::pressed() const {
    // Bounds are fractions of a full stick deflection, triggers included.
    constexpr double scale = 128.0;
    // A range button without bounds is never pressed; with one bound, the range is open on the
    // other side. Bounds are inclusive: from 0.5 to 1.0 covers the values 64 to 128, so 63 is
    // outside.
    if (!from && !to) return false;
    if (from && value < *from * scale) return false;
    if (to && value > *to * scale) return false;
    return true;
}

}  // namespace ostrel::skin
