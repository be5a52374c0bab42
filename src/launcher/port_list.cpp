#include "port_list.h"

#include <unistd.h>

#include <QSerialPortInfo>
#include <algorithm>

namespace ostrel::launcher {

namespace {

PortEntry entryFor(const QSerialPortInfo& info) {
    PortEntry entry;
    entry.device = info.systemLocation().toStdString();
    entry.display_text = entry.device;
    if (!info.description().isEmpty()) {
        entry.display_text += " - " + info.description().toStdString();
    }
    return entry;
}

bool listsDevice(const std::vector<PortEntry>& ports, const std::string& device) {
    return std::any_of(ports.begin(), ports.end(),
                       [&](const PortEntry& port) { return port.device == device; });
}

}  // namespace

std::vector<PortEntry> enumeratePorts(const std::vector<std::string>& extra_ports) {
    std::vector<PortEntry> ports;
    for (const QSerialPortInfo& info : QSerialPortInfo::availablePorts()) {
        ports.push_back(entryFor(info));
    }
    // A path given on the command line that the scan shows as well would
    // otherwise appear twice, once under each display text. Like a scanned
    // port, it is listed only while it exists.
    for (const std::string& device : extra_ports) {
        if (listsDevice(ports, device) || ::access(device.c_str(), F_OK) != 0) continue;
        ports.push_back(PortEntry{device, device, std::nullopt});
    }
    return ports;
}

std::string shownText(const PortEntry& port) {
    if (!port.in_use_by) return port.display_text;
    const std::string who = port.in_use_by->empty() ? "" : ", profile " + *port.in_use_by;
    return port.display_text + " (in use by Ostrel" + who + ")";
}

bool portsChanged(std::vector<PortEntry> ports, std::vector<PortEntry> old_ports) {
    std::sort(ports.begin(), ports.end());
    std::sort(old_ports.begin(), old_ports.end());
    return ports != old_ports;
}

}  // namespace ostrel::launcher
