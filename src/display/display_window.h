#pragma once

#include "display_state.h"
#include "link/link_state.h"
#include "skin/skin.h"

namespace ostrel::display {

// The display phase: opens the window at the background's size, runs the
// frame loop at up to 60 frames a second until the window is closed, then
// closes the port and the graphics layer. Returns the exit status (0).
int runDisplayPhase(link::LinkState& link, const DisplaySettings& settings, skin::Skin& skin,
                    const skin::Background& background);

}  // namespace ostrel::display
