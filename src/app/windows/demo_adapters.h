#pragma once

#include <map>
#include <string>

#include "common/console.h"

namespace ostrel::app {

// Simulated adapters for the four consoles, for trying Ostrel without
// hardware (--demo). On Windows they run inside the program: each is a name
// ("Simulated NES adapter") that opening a port recognises, and reading it
// gives the adapter simulator's demonstration (link/in_process_adapter.h).
// Nothing is started, so nothing can fail to start.
class DemoAdapters final {
public:
    // The arguments are those of the Linux twin, which starts processes.
    DemoAdapters(const std::string& simulator, const std::string& runtime_dir,
                 const common::Output& output);

    // The simulated adapters' names, by console name ("nes", "snes", "n64",
    // "gamecube").
    const std::map<std::string, std::string>& ports() const { return ports_; }

private:
    std::map<std::string, std::string> ports_;
};

}  // namespace ostrel::app
