#pragma once

#include <functional>
#include <optional>
#include <string>

#include "common/result.h"
#include "input_source.h"
#include "link_state.h"
#include "micros.h"
#include "source_read.h"

namespace ostrel::link {

inline constexpr int BAUD_RATE = 115200;
// Reopen attempts while the adapter is gone: one a frame, as a user expects
// a replugged adapter to show at once.
inline constexpr Micros REOPEN_INTERVAL_US = 1'000'000 / 60;

// Opens `device_path` at 115200 baud with the library's other defaults, for
// reading only. A relative path means the working directory. The connection,
// or the library's error text.
//
// On Linux ports are polled and need no running event loop, but an application object
// (QCoreApplication or QApplication) must exist while a port is open, or Qt
// warns on every open that it cannot watch the port; close ports before the
// application object goes.
common::Result<SerialPortPtr> openPort(const std::string& device_path);

// The adapter's serial port as the frame loop's input. Reads whatever is
// waiting without blocking; a failed read closes the port, and reopening is
// tried every REOPEN_INTERVAL_US until it succeeds. Says nothing on the
// console: every change comes back as a ConnectionEvent. Never throws.
class SerialSource final : public InputSource {
public:
    explicit SerialSource(LinkState& link) : link_(link) {}

    SourceRead read(Micros now_us) override;
    int descriptor() const override;
    std::optional<Micros> wakeAt() const override;
    bool connected() const override;
    void wakeWith(const std::function<void()>& wake) override;

private:
    void tryReopen(Micros now_us, SourceRead& result);
    void readWaiting(Micros now_us, SourceRead& result);
    // Closes a port whose read failed and schedules the next reopen.
    void portLost(Micros now_us, std::string error, SourceRead& result);
    // Hands wake_ to the open port, on platforms where the port wakes the loop.
    void attachWake();

    LinkState& link_;
    Micros next_reopen_us_ = 0;
    bool reopened_ = false;       // the next chunk is the first after a reopen
    std::function<void()> wake_;  // handed to every port opened, where ports wake the loop
};

}  // namespace ostrel::link
