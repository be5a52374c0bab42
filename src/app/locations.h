#pragma once

#include <string>
#include <vector>

namespace ostrel::app {

// Where the program keeps its settings and finds its skins and resources.
//
// A copy run from its build or unpacked folder is portable: config.txt, the
// skins tree and the resources all sit beside the executable. An installed
// copy (the executable in PREFIX/bin beside PREFIX/share/ostrel, or any copy
// whose folder the user may not write) follows the desktop conventions:
// settings in $XDG_CONFIG_HOME/ostrel/config.txt, resources and bundled skins
// in PREFIX/share/ostrel, the user's own skins in $XDG_DATA_HOME/ostrel/skins,
// the recordings that the display's menu starts in
// $XDG_DATA_HOME/ostrel/recordings (a portable copy's beside it), the
// documentation in PREFIX/share/doc/ostrel, and the display's font from
// the system's fonts (the package depends on it instead of carrying a copy).
//
// On Windows a copy is installed when the installer's marker file
// "installed" sits beside ostrel.exe, or when that folder is not writable;
// else it is portable as above. Installed, settings and the user's skins are
// in %APPDATA%\Ostrel (config.txt, skins), recordings in the user's Videos
// folder under Ostrel, and resources and bundled skins beside ostrel.exe.
//
// A profile (--profile NAME) moves the settings to PROFILES/NAME/config.txt,
// where PROFILES is the "profiles" folder beside the default config.txt, and
// the menu-started recordings to profiles/NAME/recordings beside the default
// recordings folder; everything else is shared.
struct Locations {
    bool installed = false;
    std::string profile;  // empty: no profile, the default config.txt
    std::string config_file;
    std::string profiles_folder;          // holds one folder per profile
    std::string resource_dir;             // icon.ico, icon.png, and font.ttf when portable
    std::string font_file;                // the display's font
    std::string doc_dir;                  // README.md and docs/; empty when not installed
    std::string simulator;                // the adapter simulator, for --demo
    std::string recordings_dir;           // where the right-click menu's recordings go
    std::vector<std::string> skin_roots;  // each holds a "skins" folder; bundled first
};

// The parts of the environment that decide the locations; empty when unset.
struct Environment {
    std::string home;
    std::string xdg_config_home;
    std::string xdg_data_home;
    std::string appdata{};  // Windows: the roaming application data folder
    std::string videos{};   // Windows: the user's Videos folder

    static Environment current();
};

Locations findLocations(const std::string& program_dir, const Environment& environment);

// The locations of profile `name` (a valid name; see config/profiles.h).
Locations withProfile(Locations locations, const std::string& name);

// The folder in which the running copies claim the serial ports they read,
// in the user's runtime folder (XDG_RUNTIME_DIR, or Qt's private fallback);
// empty when there is none, and then no ports are claimed.
std::string portClaimsFolder();

// Creates the folder that holds `config_file` when it is missing; a folder
// that cannot be made shows as a failed save later, naming the file.
void prepareConfigFolder(const std::string& config_file);

}  // namespace ostrel::app
