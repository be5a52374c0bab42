#pragma once

#include <optional>
#include <string>
#include <vector>

namespace ostrel::launcher {

// One serial port as the launcher lists it. The display text is what the
// device box shows and what the settings file remembers as `port`; it stays
// the same for the same port from one scan to the next.
struct PortEntry {
    std::string display_text;
    std::string device;  // the device path that Go opens
    // The profile of another running copy that reads this port ("" for a
    // copy without a profile); nothing when none does.
    std::optional<std::string> in_use_by;

    bool operator==(const PortEntry&) const = default;
    auto operator<=>(const PortEntry&) const = default;
};

// The ports the serial-port library enumerates ("path - description", or the
// path alone when there is no description), followed by each of
// `extra_ports` (listed by its path) that the enumeration did not show and
// that exists at the time of the scan.
std::vector<PortEntry> enumeratePorts(const std::vector<std::string>& extra_ports);

// What the device box shows for `port`: its display text, and whether
// another copy of the program reads it ("… (in use by Ostrel, profile P1)").
std::string shownText(const PortEntry& port);

// True when the two scans do not hold the same ports; order does not count.
bool portsChanged(std::vector<PortEntry> ports, std::vector<PortEntry> old_ports);

}  // namespace ostrel::launcher
