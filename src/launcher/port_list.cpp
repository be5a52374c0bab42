/*
 * Builds, searches, compares and takes apart port entries as plain data, without touching a
 * device.
 */
#include "port_list.h"

#include <algorithm>

namespace ostrel::launcher {

PortEntry describedPort(const std::string& device, const std::string& description) {
    PortEntry entry;
    entry.device = device;
    entry.display_text = description.empty() ? device : device + " - " + description;
    return entry;
}

bool listsDevice(const std::vector<PortEntry>& ports, const std::string& device) {
    return std::any_of(ports.begin(), ports.end(),
                       [&](const PortEntry& port) { return port.device == device; });
}

std::string shownText(const PortEntry& port) {
    if (!port.in_use_by) return port.display_text;
    // An empty profile name still counts as in use, but adds no ", profile" part.
    const std::string who = port.in_use_by->empty() ? "" : ", profile " + *port.in_use_by;
    return port.display_text + " (in use by Ostrel" + who + ")";
}

std::string savedDevicePath(const std::string& saved) {
    // The first separator ends the path: "/dev/ttyUSB0 - A - B" gives "/dev/ttyUSB0".
    const std::size_t description = saved.find(" - ");
    return description == std::string::npos ? saved : saved.substr(0, description);
}

bool portsChanged(std::vector<PortEntry> ports, std::vector<PortEntry> old_ports) {
    // Sorts copies, so the callers' lists keep their order. The comparison includes in_use_by, so
    // a changed claim counts too.
    std::sort(ports.begin(), ports.end());
    std::sort(old_ports.begin(), old_ports.end());
    return ports != old_ports;
}

}  // namespace ostrel::launcher
