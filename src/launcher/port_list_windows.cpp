#include <windows.h>

#include <QSerialPortInfo>
#include <algorithm>
#include <cstdio>

#include "link/in_process_adapter.h"
#include "port_list.h"

// Windows names ports COM1, COM2, ...; a USB adapter may come back under
// another number, so it is remembered by what the adapter says of itself:
// its vendor and product ids and serial number, written as Windows writes a
// USB device's instance ("USB\VID_1A86&PID_7523\A50285BI").
namespace ostrel::launcher {

namespace {

PortEntry entryFor(const QSerialPortInfo& info) {
    return describedPort(info.portName().toStdString(), info.description().toStdString());
}

// "COM7" from "COM7" or "\\.\COM7".
std::string portName(const std::string& device) {
    const std::string prefix = "\\\\.\\";
    return device.rfind(prefix, 0) == 0 ? device.substr(prefix.size()) : device;
}

// Whether the device at `path` is there, asked by opening it without read
// or write rights. Only asked when Windows has no name for it (a port that
// Wine links in its dosdevices folder): a real adapter always has one, so no
// adapter's driver sees the probe.
bool answersOpen(const std::wstring& path) {
    const HANDLE handle =
        CreateFileW(path.c_str(), 0, 0, nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (handle != INVALID_HANDLE_VALUE) {
        CloseHandle(handle);
        return true;
    }
    const DWORD error = GetLastError();
    return error != ERROR_FILE_NOT_FOUND && error != ERROR_PATH_NOT_FOUND;
}

// A port the system knows now, enumerated or not (a port that Wine links
// in its dosdevices folder is not enumerated), or a simulated adapter.
bool portExists(const std::string& device) {
    if (link::simulatedAdapterNamed(device)) return true;
    const std::string name = portName(device);
    if (name.size() < 4 || name.compare(0, 3, "COM") != 0) return false;
    if (name.find_first_not_of("0123456789", 3) != std::string::npos) return false;
    wchar_t target[MAX_PATH];
    const std::wstring wide(name.begin(), name.end());
    return QueryDosDeviceW(wide.c_str(), target, MAX_PATH) != 0 || answersOpen(L"\\\\.\\" + wide);
}

std::string usbInstance(const QSerialPortInfo& info) {
    if (!info.hasVendorIdentifier() || !info.hasProductIdentifier() ||
        info.serialNumber().isEmpty()) {
        return {};
    }
    char ids[32];
    std::snprintf(ids, sizeof ids, "USB\\VID_%04X&PID_%04X\\", info.vendorIdentifier(),
                  info.productIdentifier());
    return ids + info.serialNumber().toStdString();
}

}  // namespace

std::vector<PortEntry> enumeratePorts(const std::vector<std::string>& extra_ports) {
    std::vector<PortEntry> ports;
    for (const QSerialPortInfo& info : QSerialPortInfo::availablePorts()) {
        ports.push_back(entryFor(info));
    }
    for (const std::string& device : extra_ports) {
        if (listsDevice(ports, portName(device)) || !portExists(device)) continue;
        ports.push_back(PortEntry{device, device, std::nullopt});
    }
    return ports;
}

bool isDevicePath(const std::string& path) {
    return portExists(path);
}

std::string stableDeviceName(const std::string& device, const std::string& /*by_id_dir*/) {
    const QSerialPortInfo info(QString::fromStdString(portName(device)));
    const std::string instance = info.isNull() ? std::string() : usbInstance(info);
    return instance.empty() ? device : instance;
}

std::optional<std::size_t> findPortRow(const std::vector<PortEntry>& ports,
                                       const std::string& saved) {
    for (std::size_t row = 0; row < ports.size(); ++row) {
        if (ports[row].display_text == saved || ports[row].device == saved) return row;
    }
    for (const QSerialPortInfo& info : QSerialPortInfo::availablePorts()) {
        if (usbInstance(info) != saved) continue;
        const std::string device = info.portName().toStdString();
        for (std::size_t row = 0; row < ports.size(); ++row) {
            if (portName(ports[row].device) == device) return row;
        }
    }
    return std::nullopt;
}

}  // namespace ostrel::launcher
