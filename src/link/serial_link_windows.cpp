#include <algorithm>

#include "serial_link.h"

namespace ostrel::link {

void SerialPortDeleter::operator()(SerialPort* port) const {
    delete port;
}

common::Result<SerialPortPtr> openPort(const std::string& device_path) {
    auto opened = WindowsSerialPort::open(device_path, BAUD_RATE);
    if (!opened.ok()) return {.error = opened.error};
    return common::success(SerialPortPtr(opened.value.release()));
}

// The reader thread wakes the loop instead.
int SerialSource::descriptor() const {
    return -1;
}

bool SerialSource::connected() const {
    return link_.ser != nullptr;
}

void SerialSource::wakeWith(const std::function<void()>& wake) {
    wake_ = wake;
    if (link_.ser) attachWake();
}

// The port's reader thread wakes the loop when bytes arrive.
void SerialSource::attachWake() {
    link_.ser->wakeWith(wake_);
}

// Chunks keep the reader's stamps, on the same steady clock as `now_us`; a
// test clock of its own may run behind it, and a chunk never arrives after
// the moment it is read.
void SerialSource::readWaiting(Micros now_us, SourceRead& result) {
    WindowsSerialPort::Taken taken = link_.ser->take();
    for (WindowsSerialPort::Received& received : taken.chunks) {
        result.chunks.push_back(
            {std::move(received.bytes), std::min(received.arrival_us, now_us), reopened_});
        reopened_ = false;
    }
    if (taken.failure) portLost(now_us, *taken.failure, result);
}

}  // namespace ostrel::link
