/*
 * Holds the one table of command-line options and the functions that read it. A row is found by
 * using its id as an index, which a compile-time check makes sound by comparing the order and
 * number of rows with the enum. Help and error texts are stored with placeholders and filled in at
 * each call, so the bounds a user reads come from the same range that the row carries.
 */
#include "option_table.h"

#include "record/output_kind.h"

namespace ostrel::app {

namespace {

// Longer than any recording: --from and --to take any sensible time.
constexpr double MAX_SECONDS = 1e9;

// Shared by --from and --to. The text has no {high}, so the upper bound does not show up in
// messages.
constexpr NumberRange SECONDS{0, MAX_SECONDS, false, "seconds, 0 or more"};

// The rows must follow the order of OptionId, which is therefore also the order of the help. A new
// option needs its enum value and its row at the same position; one placed after FrameOffset also
// needs OPTION_COUNT to be based on the new last value.
constexpr OptionRow OPTIONS[] = {
    {OptionId::Help, "h", "help", "", "Show this help and exit.", {}},
    {OptionId::Version, "", "version", "", "Show the program's name and version and exit.", {}},
    {OptionId::Debug, "d", "debug", "", "Print debug messages", {}},
    {OptionId::Port,
     "",
     "port",
     "PATH",
     "Offer the serial device PATH in the launcher, for devices that the port scan does not "
     "list (may be given more than once).",
     {}},
    {OptionId::Go, "", "go", "", "Press Go once the last selection has been restored.", {}},
    {OptionId::Profile,
     "",
     "profile",
     "NAME",
     "Use the settings of profile NAME (1 to 32 letters, digits, - or _), kept apart from every "
     "other profile, so that several copies run side by side; made from the defaults when new.",
     {}},
    {OptionId::Demo,
     "",
     "demo",
     "",
     "Try Ostrel without an adapter: start a simulated adapter for each console and offer them "
     "in the launcher; they stop when Ostrel exits.",
     {}},
    {OptionId::CheckSkins,
     "",
     "check-skins",
     "",
     "Check every skin.xml below PATH (default: the program's skins directory), print what a "
     "skin author should fix, and exit.",
     {}},
    {OptionId::Serve,
     "",
     "serve",
     "[ADDR:]PORT",
     "Serve the live picture as a web page at http://127.0.0.1:PORT/ while the display runs; "
     "ADDR:PORT listens on ADDR instead, and asks for the printed token.",
     {}},
    {OptionId::Record,
     "",
     "record",
     "FILE",
     "Record every controller packet to FILE from the moment the display window opens.",
     {}},
    {OptionId::Replay, "", "replay", "FILE", "Play the recording FILE in the display window.", {}},
    {OptionId::Loop, "", "loop", "", "With --replay: start again at the end.", {}},
    {OptionId::Render,
     "",
     "render",
     "FILE",
     "Render the recording FILE to --output without a window, and exit.",
     {}},
    {OptionId::Preview,
     "",
     "preview",
     "DIR",
     "Draw a preview sheet of the skin in DIR, every control in each of its states, to "
     "--output without a window, and exit.",
     {}},
    {OptionId::Stats,
     "",
     "stats",
     "FILE",
     "Print the statistics of the recording FILE (presses, holds, gaps, mash rate, sticks, "
     "triggers, packets) and exit.",
     {}},
    {OptionId::Timeline,
     "",
     "timeline",
     "FILE",
     "Draw the recording FILE as a timeline of presses on the frame grid to --output, and exit.",
     {}},
    {OptionId::Output,
     "",
     "output",
     "OUT",
     "With --render: {output files}, or a folder ending in / for numbered PNG frames. With "
     "--timeline: a .svg or .png file. With --preview: the sheet's .png file.",
     {}},
    {OptionId::Skin,
     "",
     "skin",
     "DIR",
     "With --replay or --render: the skin folder to draw with (default: the saved skin).",
     {}},
    {OptionId::Background,
     "",
     "background",
     "NAME",
     "With --replay or --render: the skin's background to draw on (default: the saved one). "
     "With --preview: draw only on this background (default: every one).",
     {}},
    {OptionId::Scale, "", "scale", "F",
     "With --render: scale the picture by F (default 1). With --preview: scale each cell by F "
     "(default 0.5).",
     NumberRange{0, 10, false, "a number above 0, at most {high}"}},
    {OptionId::Fps, "", "fps", "N",
     "With --render, --timeline or --stats: frames per second, {low} to {high} (default 60).",
     NumberRange{1, 240, true, "a whole number from {low} to {high}"}},
    {OptionId::Transparent,
     "",
     "transparent",
     "",
     "With --render: start each frame from full transparency instead of the background colour.",
     {}},
    {OptionId::Json, "", "json", "", "With --stats: print JSON instead of tables.", {}},
    {OptionId::From, "", "from", "S",
     "With --stats or --timeline: start the span S seconds into the recording.", SECONDS},
    {OptionId::To, "", "to", "S",
     "With --stats or --timeline: end the span S seconds into the recording.", SECONDS},
    {OptionId::Width, "", "width", "PX",
     "With --timeline: the picture's width, {low} to {high} pixels (default: 2 pixels a frame, "
     "within that limit).",
     NumberRange{200, 16384, true, "a whole number from {low} to {high}"}},
    {OptionId::FrameOffset, "", "frame-offset", "MS",
     "With --stats or --timeline: start frame 0 MS milliseconds ({low} to {high}) after the "
     "first press and count whole frames.",
     NumberRange{-1000, 1000, false, "milliseconds from {low} to {high}"}},
};

// optionRow() finds an option by its place in the table.
constexpr bool inIdOrder() {
    // If the rows of From and To were swapped, i = 23 would find the id 24 and the build would
    // stop.
    for (std::size_t i = 0; i < std::size(OPTIONS); ++i) {
        if (static_cast<std::size_t>(OPTIONS[i].id) != i) return false;
    }
    // Catches what the loop cannot see: without the FrameOffset row the other 26 would still match
    // their places, but 26 is not the 27 of OPTION_COUNT.
    return std::size(OPTIONS) == OPTION_COUNT;
}
static_assert(inIdOrder());

// Puts the range's bounds into a text. QString::number() writes a double with six significant
// digits by default, so 16384 comes out as "16384", but a bound such as 1e9 would read "1e+09";
// keep {low} and {high} to bounds that fit.
QString withBounds(const char* text, const std::optional<NumberRange>& range) {
    QString filled = QString::fromUtf8(text);
    // Without a range there are no bounds to fill in, and placeholders stay as they are. {output
    // files} passes through here untouched and is left to helpOf().
    if (!range) return filled;
    return filled.replace("{low}", QString::number(range->low))
        .replace("{high}", QString::number(range->high));
}

}  // namespace

// The span points at the constant array, which lasts as long as the program, so callers may keep
// references to its rows.
std::span<const OptionRow> optionTable() {
    return OPTIONS;
}

// The index is not checked at run time. The static_assert above guarantees a row for each
// enumerator, so only a value cast from some other number could miss the table.
const OptionRow& optionRow(OptionId id) {
    return OPTIONS[static_cast<std::size_t>(id)];
}

// The short name comes first when there is one: Help gives "-h" and "--help", Version only
// "--version". Callers join the list with ", " for display.
QStringList dashedNames(const OptionRow& option) {
    QStringList names;
    if (*option.short_name) names << QString("-") + option.short_name;
    names << QString("--") + option.long_name;
    return names;
}

// Bounds are filled in first and the output kinds last, so braces in the inserted text would not
// be taken for bounds. The help of --fps becomes "frames per second, 1 to 240 (default 60)".
QString helpOf(const OptionRow& option) {
    // The video kinds come from the one table of output kinds.
    return withBounds(option.help, option.range)
        .replace("{output files}", QString::fromStdString(record::outputFilesHelp()));
}

// For --width this gives "a whole number from 200 to 16384". An option without a range gives an
// empty string, and the test must come first because an empty optional has no expectation to read.
QString expectationOf(const OptionRow& option) {
    return option.range ? withBounds(option.range->expectation, option.range) : QString();
}

}  // namespace ostrel::app
