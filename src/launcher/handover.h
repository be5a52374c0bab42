#pragma once

#include <memory>
#include <string>
#include <vector>

#include "config/display_settings.h"
#include "link/link_state.h"
#include "link/port_claims.h"
#include "skin/skin.h"

namespace ostrel::launcher {

// What Go hands to the display phase. Both pointers refer to objects owned
// by `skins`; both are null unless Go went through.
struct Handover {
    std::vector<std::unique_ptr<skin::Skin>> skins;  // discovery order
    link::SerialPortPtr ser;
    link::PortClaim port_claim;  // held while the display reads the port
    std::string device_name;
    skin::Skin* current_skin = nullptr;
    const skin::Background* current_background = nullptr;
    bool show_counters = config::DisplaySettings().show_counters;
};

}  // namespace ostrel::launcher
