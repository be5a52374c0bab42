#include <sys/stat.h>
#include <unistd.h>

#include <QSerialPortInfo>
#include <algorithm>
#include <filesystem>

#include "port_list.h"

namespace ostrel::launcher {

namespace {

PortEntry entryFor(const QSerialPortInfo& info) {
    return describedPort(info.systemLocation().toStdString(), info.description().toStdString());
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

bool isDevicePath(const std::string& path) {
    struct stat info {};
    return !path.empty() && path.front() == '/' && ::stat(path.c_str(), &info) == 0 &&
           S_ISCHR(info.st_mode);
}

namespace {

namespace fs = std::filesystem;

// Where `path` leads, links followed; empty when it leads nowhere.
fs::path target(const std::string& path) {
    std::error_code error;
    fs::path resolved = fs::canonical(path, error);
    return error ? fs::path() : resolved;
}

}  // namespace

std::string stableDeviceName(const std::string& device, const std::string& by_id_dir) {
    const fs::path device_target = target(device);
    if (device_target.empty()) return device;
    std::error_code error;
    std::vector<std::string> links;
    for (fs::directory_iterator link(by_id_dir, error), end; !error && link != end;
         link.increment(error)) {
        if (target(link->path().string()) == device_target) links.push_back(link->path());
    }
    // Listing order is the file system's; the smallest name is the same every time.
    if (links.empty()) return device;
    return *std::min_element(links.begin(), links.end());
}

std::optional<std::size_t> findPortRow(const std::vector<PortEntry>& ports,
                                       const std::string& saved) {
    for (std::size_t row = 0; row < ports.size(); ++row) {
        if (ports[row].display_text == saved || ports[row].device == saved) return row;
    }
    const fs::path saved_target = target(savedDevicePath(saved));
    if (saved_target.empty()) return std::nullopt;
    for (std::size_t row = 0; row < ports.size(); ++row) {
        if (target(ports[row].device) == saved_target) return row;
    }
    return std::nullopt;
}

}  // namespace ostrel::launcher
