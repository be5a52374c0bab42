#pragma once

// On Linux the adapter's connection is Qt's serial port: it is polled through
// its descriptor, which the frame loop waits on.
class QSerialPort;

namespace ostrel::link {

using SerialPort = QSerialPort;

}  // namespace ostrel::link
