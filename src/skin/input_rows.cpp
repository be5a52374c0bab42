/*
 * Turns controller packets into the rows of an input history and the trail of a stick.
 * inputRowLabel makes a text from one packet; InputRows merges equal labels that follow each other
 * into one timed row, newest first. StickPath resamples stick positions to a fixed frame rate and
 * tells its caller whether the line may have changed. Both classes measure against the previous
 * arrival time, so packets must be fed in order; a step backwards in time restarts them.
 */
#include "input_rows.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <cmath>
#include <cstdlib>
#include <optional>

#include "skin.h"

namespace ostrel::skin {

namespace {

// Compass order from up, clockwise; index by the sign of x and y.
std::string_view arrowFor(int x_sign, int y_sign) {
    static constexpr std::array<std::string_view, 9> ARROWS = {
        "↙", "←", "↖",  // x < 0: y < 0, 0, > 0
        "↓", "",  "↑",  // x = 0
        "↘", "→", "↗",  // x > 0
    };
    // Both signs must lie in -1 to 1. Right with no vertical part is (1 + 1) * 3 + (0 + 1) = 7,
    // the plain right arrow.
    return ARROWS[static_cast<std::size_t>((x_sign + 1) * 3 + (y_sign + 1))];
}

int sign(int value) {
    return (value > 0) - (value < 0);
}

bool held(std::string_view packet, const common::ButtonBit& bit) {
    // A packet is a text with one character per bit; a button past the end of a short packet
    // counts as not held.
    return bit.index < packet.size() && packet[bit.index] == '1';
}

std::optional<std::string_view> dpadArrow(std::string_view name) {
    if (name == "up") return "↑";
    if (name == "down") return "↓";
    if (name == "left") return "←";
    if (name == "right") return "→";
    return std::nullopt;
}

// Left and right held together cancel to 0. The result stays a valid sign for arrowFor as long as
// the button list names each of them once.
int dpadX(const common::ConsoleInfo& info, std::string_view packet) {
    int x = 0;
    for (const common::ButtonBit& bit : info.buttons) {
        if (!held(packet, bit)) continue;
        if (bit.name == "left") --x;
        if (bit.name == "right") ++x;
    }
    return x;
}

int dpadY(const common::ConsoleInfo& info, std::string_view packet) {
    int y = 0;
    for (const common::ButtonBit& bit : info.buttons) {
        if (!held(packet, bit)) continue;
        if (bit.name == "down") --y;
        if (bit.name == "up") ++y;
    }
    return y;
}

int axisValue(std::string_view packet, const common::AnalogByte& byte) {
    // A packet too short to hold all eight bits of the axis reads as 0, which gives no direction.
    if (byte.first_bit + 8 > packet.size()) return 0;
    return common::decodeAnalogByte(getint(packet.substr(byte.first_bit, 8)), byte.coding);
}

// The threshold itself does not count: with 20, a value of 20 gives 0, 21 gives 1 and -21 gives
// -1.
int beyond(int value, int threshold) {
    return std::abs(value) > threshold ? sign(value) : 0;
}

std::string_view direction(const common::ConsoleInfo& info, std::string_view packet,
                           std::span<const int> deadzones) {
    if (info.sticks.empty()) return arrowFor(dpadX(info, packet), dpadY(info, packet));
    const common::StickBytes& stick = info.sticks.front();
    const int deadzone = deadzones.empty() ? 0 : deadzones.front();
    // The deadzone can only raise the threshold, never bring it below ROW_DIRECTION_STEPS.
    const int threshold = std::max(deadzone, ROW_DIRECTION_STEPS);
    return arrowFor(beyond(axisValue(packet, stick.x), threshold),
                    beyond(axisValue(packet, stick.y), threshold));
}

std::string buttonText(std::string_view name, bool dpad_is_direction) {
    if (const auto arrow = dpadArrow(name)) {
        // Without sticks the d-pad is already shown as the leading arrow, so its buttons give no
        // text of their own. With sticks, "up" becomes "D↑" to tell it from the stick's arrow.
        if (dpad_is_direction) return {};
        return "D" + std::string(*arrow);
    }
    std::string text(name);
    for (char& c : text) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return text;
}

}  // namespace

std::string inputRowLabel(const common::ConsoleInfo& info, std::string_view packet,
                          std::span<const int> deadzones) {
    std::string label(direction(info, packet, deadzones));
    const bool dpad_is_direction = info.sticks.empty();
    // Buttons follow the order of info.buttons, not the order of pressing, so the same set held
    // always gives the same label and observe can merge rows. Right and "a" held on a console
    // without sticks give "→+A".
    for (const common::ButtonBit& bit : info.buttons) {
        if (!held(packet, bit)) continue;
        const std::string text = buttonText(bit.name, dpad_is_direction);
        if (text.empty()) continue;
        if (!label.empty()) label += '+';
        label += text;
    }
    return label.empty() ? "·" : label;
}

bool InputRows::observe(std::string_view label, Micros arrival_us) {
    // A clock that goes back (a recording played again) starts afresh.
    if (!rows_.empty() && arrival_us < last_us_) clear();
    // A row is assumed to last one more packet period until the next packet corrects it. Equal
    // labels at 0, 16000 and 32000 us end at 48000; a new label at 40000 cuts that end back to
    // 40000.
    const Micros period_us = rows_.empty() ? 0 : arrival_us - last_us_;
    last_us_ = arrival_us;
    if (!rows_.empty() && rows_.front().label == label) {
        rows_.front().end_us = arrival_us + period_us;
        return false;
    }
    if (!rows_.empty()) rows_.front().end_us = arrival_us;
    rows_.push_front(InputRow{std::string(label), arrival_us, arrival_us + period_us});
    if (rows_.size() > static_cast<std::size_t>(MAX_HISTORY_ROWS)) rows_.pop_back();
    return true;
}

void InputRows::clear() {
    rows_.clear();
    last_us_ = 0;
}

int framesBetween(Micros start_us, Micros end_us, double fps) {
    const double exact = static_cast<double>(end_us - start_us) * fps / 1e6;
    // At 60 fps, 50000 us is 3 frames. The minimum of 1 covers the very first row, whose start and
    // end are equal until a second packet arrives.
    return std::max(1, static_cast<int>(std::lround(exact)));
}

int InputRows::frames(std::size_t index, double fps) const {
    // Index 0 is the newest row. An index past the end gives 0, which a real row cannot have.
    if (index >= rows_.size()) return 0;
    return framesBetween(rows_[index].start_us, rows_[index].end_us, fps);
}

bool StickPath::observe(StickSample position, Micros arrival_us) {
    const std::int64_t frame = arrival_us * TRAIL_FPS / 1'000'000;
    if (samples_.empty() || frame < last_frame_) {
        samples_.assign(1, position);
        last_frame_ = frame;
        still_run_ = 1;
        return true;
    }
    // A stick that stays put on a path of one position draws the same line.
    const bool was_still = still_run_ >= samples_.size();
    // Must be copied before the path changes: it fills the skipped frames and decides below
    // whether the stick moved.
    const StickSample before = samples_.back();
    // Frames without a packet keep the position they last had.
    const std::int64_t gap =
        std::min<std::int64_t>(frame - last_frame_, static_cast<std::int64_t>(frames_));
    // A gap of 4 frames adds the old position three times and then the new one. The cap on `gap`
    // keeps a long pause from adding more samples than the path can hold.
    for (std::int64_t i = 1; i < gap; ++i) samples_.push_back(before);
    if (gap > 0) {
        samples_.push_back(position);
    } else {
        // Several packets within one frame leave one sample, the latest.
        samples_.back() = position;
    }
    last_frame_ = frame;
    while (samples_.size() > frames_) samples_.pop_front();
    // Counts the frames at the end of the path that share one position. It may grow past the
    // number of samples, which is why was_still compares with >=.
    still_run_ = position == before ? still_run_ + static_cast<std::size_t>(gap) : 1;
    if (position == before) return gap > 0 && !was_still;
    return true;
}

// Takes over the history but keeps this path's own length, dropping the oldest samples that do not
// fit. The last frame comes along, so the next observe measures its gap as `other` would have.
void StickPath::carryFrom(const StickPath& other) {
    samples_ = other.samples_;
    last_frame_ = other.last_frame_;
    still_run_ = other.still_run_;
    while (samples_.size() > frames_) samples_.pop_front();
}

void StickPath::clear() {
    // The empty path is what makes the next observe start afresh, whatever its arrival time.
    samples_.clear();
    last_frame_ = 0;
    still_run_ = 0;
}

}  // namespace ostrel::skin
