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

std::optional<Micros> SerialSource::wakeAt() const {
    if (connected()) return std::nullopt;
    return next_reopen_us_;
}

bool SerialSource::connected() const {
    return link_.ser != nullptr;
}

void SerialSource::wakeWith(const std::function<void()>& wake) {
    wake_ = wake;
    if (link_.ser) link_.ser->wakeWith(wake_);
}

void SerialSource::tryReopen(Micros now_us, SourceRead& result) {
    next_reopen_us_ = now_us + REOPEN_INTERVAL_US;
    common::Result<SerialPortPtr> opened = openPort(link_.device_name);
    if (!opened.ok()) {
        result.events.push_back({ConnectionEvent::Kind::OpenFailed, opened.error, now_us});
        return;
    }
    link_.ser = std::move(opened.value);
    link_.ser->wakeWith(wake_);
    reopened_ = true;
    result.events.push_back({ConnectionEvent::Kind::Reopened, {}, now_us});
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
    if (!taken.failure) return;
    // An unplugged adapter surfaces as a read failure.
    result.events.push_back({ConnectionEvent::Kind::Lost, *taken.failure, now_us});
    link_.ser.reset();
    next_reopen_us_ = now_us + REOPEN_INTERVAL_US;
}

}  // namespace ostrel::link
