#pragma once

#include <memory>
#include <string>

// The platform's port type, chosen by the module's build (linux/ or windows/).
#include "platform_serial_port.h"

namespace ostrel::link {

// Deletes a serial connection, closing it first.
struct SerialPortDeleter {
    void operator()(SerialPort* port) const;
};
using SerialPortPtr = std::unique_ptr<SerialPort, SerialPortDeleter>;

// The connection to the adapter: what main hands over from the launcher.
struct LinkState {
    SerialPortPtr ser;        // absent, or the connection to the adapter
    std::string device_name;  // the device path every (re)open uses
};

}  // namespace ostrel::link
