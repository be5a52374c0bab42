#pragma once

// On Windows the adapter's connection is a port read by a thread of its own:
// Qt's serial port delivers nothing from some drivers (Wine's among them),
// while a blocking read with timeouts works everywhere.
#include "link/windows_serial_port.h"

namespace ostrel::link {

using SerialPort = WindowsSerialPort;

}  // namespace ostrel::link
