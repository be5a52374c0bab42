/*
 * Drains the open port on each read or, once the scheduled moment has come, tries to open it
 * again, reporting connection changes beside the bytes. next_reopen_us_ ties together loss, retry
 * and wake-up time.
 */
#include "serial_link.h"

#include <utility>

// Reading or reopening, whatever the platform's port: the twins supply how.
namespace ostrel::link {

SourceRead SerialSource::read(Micros now_us) {
    SourceRead result;
    if (connected()) {
        readWaiting(now_us, result);
    } else if (now_us >= next_reopen_us_) {
        tryReopen(now_us, result);
    }
    return result;
}

std::optional<Micros> SerialSource::wakeAt() const {
    if (connected()) return std::nullopt;
    return next_reopen_us_;
}

void SerialSource::tryReopen(Micros now_us, SourceRead& result) {
    // Set before the attempt, so that failures are spaced too: a try at 50'000 allows the next at
    // 66'666.
    next_reopen_us_ = now_us + REOPEN_INTERVAL_US;
    common::Result<SerialPortPtr> opened = openPort(link_.device_name);
    if (!opened.ok()) {
        result.events.push_back({ConnectionEvent::Kind::OpenFailed, opened.error, now_us});
        return;
    }
    link_.ser = std::move(opened.value);
    // Follows the assignment because it works on the port in link_.ser.
    attachWake();
    reopened_ = true;
    result.events.push_back({ConnectionEvent::Kind::Reopened, {}, now_us});
}

// An unplugged adapter surfaces as a read failure.
void SerialSource::portLost(Micros now_us, std::string error, SourceRead& result) {
    result.events.push_back({ConnectionEvent::Kind::Lost, std::move(error), now_us});
    link_.ser.reset();
    next_reopen_us_ = now_us + REOPEN_INTERVAL_US;
}

}  // namespace ostrel::link
