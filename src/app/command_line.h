#pragma once

#include <QStringList>
#include <string>
#include <vector>

namespace ostrel::app {

struct CommandLine {
    enum class Outcome { Run, ShowHelp, Error };

    Outcome outcome = Outcome::Run;
    std::string message;  // help text, or usage line and error
    bool debug = false;
    bool go = false;
    std::vector<std::string> ports;  // extra device paths to offer
    bool check_skins = false;
    std::string check_skins_path;  // empty: the program's skins directory
    std::string serve;             // --serve as given ("PORT" or "ADDR:PORT"); empty when absent
};

// Reads the program's arguments (the first entry is the program itself).
// Help names the program "Ostrel" whatever the executable is called.
CommandLine parseCommandLine(const QStringList& arguments);

}  // namespace ostrel::app
