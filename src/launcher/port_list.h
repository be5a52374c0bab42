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
    // clang-tidy 14 reads the literal 0 of the defaulted comparison as a null pointer.
    auto operator<=>(const PortEntry&) const = default;  // NOLINT(modernize-use-nullptr)
};

// The ports the serial-port library enumerates ("path - description", or the
// path alone when there is no description), followed by each of
// `extra_ports` (listed by its path) that the enumeration did not show and
// that exists at the time of the scan.
std::vector<PortEntry> enumeratePorts(const std::vector<std::string>& extra_ports);

// A port the library enumerated: `device`, then " - " and `description`
// when there is one.
PortEntry describedPort(const std::string& device, const std::string& description);

// True when `ports` already holds `device`.
bool listsDevice(const std::vector<PortEntry>& ports, const std::string& device);

// What the device box shows for `port`: its display text, and whether
// another copy of the program reads it ("… (in use by Ostrel, profile P1)").
std::string shownText(const PortEntry& port);

// True when the two scans do not hold the same ports; order does not count.
bool portsChanged(std::vector<PortEntry> ports, std::vector<PortEntry> old_ports);

// True when `path` is absolute and names a character device, or a link to
// one: a port the scan may not list (a Bluetooth /dev/rfcomm0, a
// /dev/serial/by-id/... link), which the user may type and Go to.
bool isDevicePath(const std::string& path);

// The name to remember `device` by: its /dev/serial/by-id/ link where one
// leads to it, which stays the same when a USB adapter comes back under
// another ttyUSB or ttyACM number; else `device` itself. `by_id_dir` is
// /dev/serial/by-id except in tests. On Windows a USB adapter's vendor and
// product ids and serial number, which stay the same under another COM number.
std::string stableDeviceName(const std::string& device,
                             const std::string& by_id_dir = "/dev/serial/by-id");

// The row of `ports` that a saved `port` setting names: it holds a device
// path (a stable name, a plain path, or from older versions the display text
// "path - description"), matched by the device it leads to, so that a changed
// description or a new ttyUSB number does not lose it.
std::optional<std::size_t> findPortRow(const std::vector<PortEntry>& ports,
                                       const std::string& saved);

// The device path within a saved `port` setting (see findPortRow).
std::string savedDevicePath(const std::string& saved);

}  // namespace ostrel::launcher
