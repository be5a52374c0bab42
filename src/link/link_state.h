#pragma once

#include <memory>
#include <string>

class QSerialPort;

namespace ostrel::link {

// Deletes a serial connection, closing it first.
struct SerialPortDeleter {
    void operator()(QSerialPort* port) const;
};
using SerialPortPtr = std::unique_ptr<QSerialPort, SerialPortDeleter>;

// The connection to the adapter: what main hands over from the launcher.
struct LinkState {
    SerialPortPtr ser;        // absent, or the connection to the adapter
    std::string device_name;  // the device path every (re)open uses
};

}  // namespace ostrel::link
