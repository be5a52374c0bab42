/*
 * Writes the figures as JSON text, built from the inside out. Numbers, strings and nulls are first
 * turned into finished JSON text; object() and array() then join such pieces and add only the
 * layout. A nested piece is inserted unchanged, so the indent it was built with has to match the
 * depth at which its parent places it.
 */
#include <cstdio>

#include "common/json_text.h"
#include "stats_format.h"

namespace ostrel::practice {

namespace {

// Puts text into JSON string form. Values given to object() and array() are not quoted there, so
// text has to pass through here first, and numbers and nulls must not.
std::string quoted(std::string_view text) {
    std::string out;
    common::appendJsonString(out, text);
    return out;
}

std::string number(double value, int places) {
    char text[64];
    // snprintf stops at the buffer's size, so a very long number would be cut short, not written
    // past the end.
    std::snprintf(text, sizeof text, "%.*f", places, value);
    return text;
}

std::string ms(Micros us) {
    return millisecondsText(us);
}

// A bare null keeps "no such figure" apart from a real 0: a button never pressed has no shortest
// press, and one pressed once has no gap.
std::string optionalMs(const std::optional<Micros>& us) {
    return us ? ms(*us) : "null";
}

std::string optionalFrames(const std::optional<double>& frames, const FrameGrid& grid) {
    return frames ? framesText(*frames, grid) : "null";
}

// Fields of one object, `indent` spaces in, in the order given.
std::string object(const std::vector<std::pair<std::string, std::string>>& fields, int indent) {
    // Fields sit two spaces deeper than the closing brace. The opening brace gets no indent
    // because it follows a field name or an indent the parent has already written.
    const std::string inner(static_cast<std::size_t>(indent) + 2, ' ');
    std::string out = "{\n";
    for (std::size_t i = 0; i < fields.size(); ++i) {
        out += inner + quoted(fields[i].first) + ": " + fields[i].second;
        // JSON allows no comma after the last field.
        out += i + 1 < fields.size() ? ",\n" : "\n";
    }
    // Ends without a line break so that the parent can put its comma straight after the brace.
    return out + std::string(static_cast<std::size_t>(indent), ' ') + "}";
}

// Items must already be JSON text. Called with indent 2 it places them 4 spaces in, which is why
// the button, stick and trigger objects are built with 4.
std::string array(const std::vector<std::string>& items, int indent) {
    // Keeps an empty list on its field's line, as with a recording that has no packets and so no
    // console.
    if (items.empty()) return "[]";
    const std::string inner(static_cast<std::size_t>(indent) + 2, ' ');
    std::string out = "[\n";
    for (std::size_t i = 0; i < items.size(); ++i) {
        out += inner + items[i] + (i + 1 < items.size() ? ",\n" : "\n");
    }
    return out + std::string(static_cast<std::size_t>(indent), ' ') + "]";
}

std::string buttonJson(const ButtonFigures& b, const FrameGrid& grid) {
    return object({{"name", quoted(b.name)},
                   {"presses", std::to_string(b.presses)},
                   {"held_ms", ms(b.held_us)},
                   {"held_frames", framesText(b.held_frames, grid)},
                   {"shortest_ms", optionalMs(b.shortest_us)},
                   {"shortest_frames", optionalFrames(b.shortest_frames, grid)},
                   {"longest_ms", optionalMs(b.longest_us)},
                   {"longest_frames", optionalFrames(b.longest_frames, grid)},
                   {"shortest_gap_ms", optionalMs(b.shortest_gap_us)},
                   {"shortest_gap_frames", optionalFrames(b.shortest_gap_frames, grid)},
                   {"mash_per_second", std::to_string(b.mash_per_second)}},
                  4);
}

std::string stickJson(const StickFigures& stick) {
    std::vector<std::pair<std::string, std::string>> directions;
    // direction_us is indexed in the order of DIRECTIONS, the same order directionOf() returns, so
    // names and times pair up by position.
    for (std::size_t d = 0; d < DIRECTIONS.size(); ++d) {
        directions.emplace_back(std::string(DIRECTIONS[d]), ms(stick.direction_us[d]));
    }
    return object({{"name", quoted(stick.name)},
                   {"deadzone", std::to_string(stick.deadzone)},
                   {"rest_ms", ms(stick.rest_us)},
                   {"direction_ms", object(directions, 6)},
                   {"largest_deflection", std::to_string(stick.largest_deflection)}},
                  4);
}

std::string triggerJson(const TriggerFigures& trigger) {
    return object({{"name", quoted(trigger.name)},
                   {"presses", std::to_string(trigger.presses)},
                   {"largest", std::to_string(trigger.largest)}},
                  4);
}

// Unaligned, offset_ms is null while frame_0_ms is still a number, 0.000, because the origin stays
// at the recording's start. At 50 fps frame_ms is 20.000.
std::string gridJson(const FrameGrid& grid) {
    return object({{"fps", std::to_string(grid.fps())},
                   {"frame_ms", number(grid.frameUs() / 1000, 3)},
                   {"aligned", grid.aligned() ? "true" : "false"},
                   {"offset_ms", grid.offsetMs() ? number(*grid.offsetMs(), 3) : "null"},
                   {"frame_0_ms", number(grid.originUs() / 1000, 3)}},
                  2);
}

}  // namespace

std::string statsJson(const std::string& file, const RecordingFigures& figures,
                      const FrameGrid& grid) {
    // The lists are turned into text first, since object() takes finished values. The fields come
    // out in the order written below.
    std::vector<std::string> buttons;
    for (const ButtonFigures& button : figures.buttons) buttons.push_back(buttonJson(button, grid));
    std::vector<std::string> sticks;
    for (const StickFigures& stick : figures.sticks) sticks.push_back(stickJson(stick));
    std::vector<std::string> triggers;
    for (const TriggerFigures& trigger : figures.triggers) triggers.push_back(triggerJson(trigger));
    return object({{"file", quoted(file)},
                   {"console", quoted(figures.console)},
                   {"from_ms", ms(figures.from_us)},
                   {"length_ms", ms(figures.end_us - figures.from_us)},
                   {"packets", std::to_string(figures.packets)},
                   {"packets_per_second", number(figures.packets_per_second, 3)},
                   {"packet_period_ms", ms(figures.period_us)},
                   {"largest_packet_gap_ms", ms(figures.largest_gap_us)},
                   {"frames", gridJson(grid)},
                   {"buttons", array(buttons, 2)},
                   {"sticks", array(sticks, 2)},
                   {"triggers", array(triggers, 2)}},
                  0);
}

}  // namespace ostrel::practice
