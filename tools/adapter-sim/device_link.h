#pragma once

#include <memory>
#include <string>

#include "common/result.h"
#include "pseudo_terminal.h"

// The stable path at which the simulated adapter appears: a symbolic link to
// the current pseudo-terminal, like the by-id links of real serial devices.
namespace ostrel::adapter_sim {

// Points `link_path` at `target`. An existing symbolic link there is replaced
// in one step; any other kind of file is never touched, and the result says
// why.
common::Result<> placeLink(const std::string& link_path, const std::string& target);

// A new pseudo-terminal with `link_path` pointing at it: the adapter plugged in.
common::Result<std::unique_ptr<PseudoTerminal>> plugInAt(const std::string& link_path);

// Removes `link_path` if it is still a symbolic link to `target`; a link that
// someone else has put there since is left alone.
void removeLink(const std::string& link_path, const std::string& target);

}  // namespace ostrel::adapter_sim
