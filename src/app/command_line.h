#pragma once

#include <QStringList>
#include <optional>
#include <string>
#include <vector>

#include "option_help.h"

namespace ostrel::app {

// What a run does, worked out once from the options. Launcher covers a
// live session, recorded with --record or not.
enum class RunMode { Launcher, CheckSkins, Stats, Timeline, Preview, Render, Replay };

struct CommandLine {
    // ShowHelp and ShowVersion: print `message` to standard output and exit.
    enum class Outcome { Run, ShowHelp, ShowVersion, Error };

    Outcome outcome = Outcome::Run;
    std::string message;  // help text, or usage line and error
    RunMode mode = RunMode::Launcher;
    bool debug = false;
    bool go = false;
    bool demo = false;               // --demo: offer simulated adapters
    std::vector<std::string> ports;  // extra device paths to offer
    std::string check_skins_path;    // empty: the program's skins directory

    // Recordings. At most one of the five paths is set.
    std::string record_path;    // --record: record the live session to this file
    std::string replay_path;    // --replay: play this recording in the window
    bool loop = false;          // --loop: replay again from the start at the end
    std::string render_path;    // --render: render this recording to output_path
    std::string stats_path;     // --stats: print this recording's statistics
    std::string timeline_path;  // --timeline: draw this recording's timeline to output_path
    std::string output_path;
    std::string skin_dir;         // --skin: empty for the saved skin
    std::string background_name;  // --background: empty for the saved background
    double scale = 1.0;           // PREVIEW_SCALE with --preview unless given
    int fps = 60;
    bool transparent = false;
    bool json = false;                      // --stats as JSON
    std::optional<double> from_s;           // --from: the span's start, seconds
    std::optional<double> to_s;             // --to: the span's end, seconds
    std::optional<int> width;               // --timeline's picture width, pixels
    std::optional<double> frame_offset_ms;  // frame 0 this long after the first press
    std::string serve;        // --serve as given ("PORT" or "ADDR:PORT"); empty when absent
    std::string profile;      // --profile: a valid profile name; empty for the default settings
    std::string preview_dir;  // --preview: the skin folder to draw a preview sheet of
};

// A preview sheet holds dozens of pictures of the skin: at half their size
// it stays a file that an image viewer opens at once.
inline constexpr double PREVIEW_SCALE = 0.5;

// Reads the program's arguments (the first entry is the program itself).
// Help and errors name the program "ostrel" whatever the executable is called.
CommandLine parseCommandLine(const QStringList& arguments);

}  // namespace ostrel::app
