#pragma once

#include <QStringList>

// What the process does first, before it prints anything: the platform's
// part of starting.
namespace ostrel::app {

// On Windows, Ostrel is a program without a console of its own, so that
// started from Explorer or the Start menu it opens no console window; started
// from cmd.exe or PowerShell it writes to that console (--help, --version,
// -d, --check-skins, --stats). SDL is also told that main is the program's
// own. On Linux there is nothing to do.
void prepareProcess();

// The command line's arguments, argv[0] first. On Windows they are taken
// from the wide-character command line, as argv holds them in the ANSI code
// page, which loses a skin folder named "Ñandú".
QStringList commandArguments(int argc, char** argv);

}  // namespace ostrel::app
