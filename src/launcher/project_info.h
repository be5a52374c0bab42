#pragma once

// What the About box says about the project; kept here so that a change
// touches one place.
namespace ostrel::launcher {

inline constexpr const char* PROJECT_DESCRIPTION =
    "Shows a game controller's live state from its adapter.";
inline constexpr const char* PROJECT_LICENCE =
    "Free software under the GNU General Public License, version 3 or later "
    "(GPL-3.0-or-later), without any warranty.";

}  // namespace ostrel::launcher
