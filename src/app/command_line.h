#pragma once

#include <QStringList>
#include <optional>
#include <string>
#include <vector>

namespace ostrel::app {

struct CommandLine {
    // ShowHelp and ShowVersion: print `message` to standard output and exit.
    enum class Outcome { Run, ShowHelp, ShowVersion, Error };

    Outcome outcome = Outcome::Run;
    std::string message;  // help text, or usage line and error
    bool debug = false;
    bool go = false;
    bool demo = false;               // --demo: offer simulated adapters
    std::vector<std::string> ports;  // extra device paths to offer
    bool check_skins = false;
    std::string check_skins_path;  // empty: the program's skins directory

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
    double scale = 1.0;
    int fps = 60;
    bool transparent = false;
    bool json = false;                      // --stats as JSON
    std::optional<double> from_s;           // --from: the span's start, seconds
    std::optional<double> to_s;             // --to: the span's end, seconds
    std::optional<int> width;               // --timeline's picture width, pixels
    std::optional<double> frame_offset_ms;  // frame 0 this long after the first press
    std::string serve;  // --serve as given ("PORT" or "ADDR:PORT"); empty when absent
};

// Reads the program's arguments (the first entry is the program itself).
// Help and errors name the program "ostrel" whatever the executable is called.
CommandLine parseCommandLine(const QStringList& arguments);

// "Ostrel VERSION" and a line break, for --version.
std::string versionText();

// The manual page ostrel(1) in roff, from the same option table as the help.
std::string manPage();

}  // namespace ostrel::app
