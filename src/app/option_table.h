#pragma once

#include <QString>
#include <QStringList>
#include <optional>
#include <span>

// Every option of the command line, once: its names, value, help and the
// range a number must fall in. The parser, the help and the manual page all
// read this table.
namespace ostrel::app {

enum class OptionId {
    Help,
    Version,
    Debug,
    Port,
    Go,
    Profile,
    Demo,
    CheckSkins,
    Serve,
    Record,
    Replay,
    Loop,
    Render,
    Preview,
    Stats,
    Timeline,
    Output,
    Skin,
    Background,
    Scale,
    Fps,
    Transparent,
    Json,
    From,
    To,
    Width,
    FrameOffset,
};

inline constexpr std::size_t OPTION_COUNT = static_cast<std::size_t>(OptionId::FrameOffset) + 1;

// The values a numeric option accepts: `low` to `high`, whole numbers only
// when `whole`. `expectation` is what an error says a value must be.
struct NumberRange {
    double low;
    double high;
    bool whole;
    const char* expectation;
};

struct OptionRow {
    OptionId id;
    const char* short_name;  // one letter, or empty
    const char* long_name;
    const char* value_name;  // empty for a switch
    // In the help and the expectation, {low} and {high} stand for the range's
    // bounds, so that each bound is written once, and {output files} the
    // video files --render writes.
    const char* help;
    std::optional<NumberRange> range;
};

// The options in the order the help and the manual page list them.
std::span<const OptionRow> optionTable();
const OptionRow& optionRow(OptionId id);

// "--name", or "-h, --help" for an option with a short name too.
QStringList dashedNames(const OptionRow& option);
// The help with the range's bounds filled in.
QString helpOf(const OptionRow& option);
// What the error for a value out of range says it must be.
QString expectationOf(const OptionRow& option);

}  // namespace ostrel::app
