#pragma once

#include <atomic>
#include <condition_variable>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "common/game_console/game_console.h"
#include "common/result.h"
#include "micros.h"

namespace ostrel::link {

// A COM port read by a thread of its own. The thread blocks in ReadFile with
// read timeouts (so that it notices a close within a timeout), stamps each
// chunk with its arrival on the steady clock, queues it under a lock and
// calls the waker. A failed read ends the thread; the port then reports the
// failure once and counts as closed. A simulated adapter's name
// (in_process_adapter.h) opens no device: its thread sends the simulator's
// demonstration at the adapter's poll rate instead, for --demo.
class WindowsSerialPort final {
public:
    struct Received {
        std::string bytes;
        Micros arrival_us = 0;
    };
    struct Taken {
        std::vector<Received> chunks;
        std::optional<std::string> failure;  // the read that ended the port, once
    };

    // Opens `name` ("COM3", a full "\\.\COM3", or "Simulated NES adapter") at `baud` 8N1 and starts
    // reading. The error is the system's message, led by its number in
    // brackets ("[5] Access is denied.") so that a caller can tell a port
    // held by another program from a missing one.
    static common::Result<std::unique_ptr<WindowsSerialPort>> open(const std::string& name,
                                                                   int baud);

    WindowsSerialPort(const WindowsSerialPort&) = delete;
    WindowsSerialPort& operator=(const WindowsSerialPort&) = delete;
    ~WindowsSerialPort();

    // True until a read failed.
    bool isOpen() const { return !failed_.load(); }
    int baudRate() const { return baud_; }

    // Everything received since the last call.
    Taken take();
    // Called from the reader thread after every chunk and on failure.
    void wakeWith(std::function<void()> wake);

private:
    WindowsSerialPort(void* handle, int baud, std::optional<common::Console> simulated);
    void readUntilStopped();
    void simulateUntilStopped(common::Console console);
    void deliver(Received chunk);
    void fail(std::string message);

    void* handle_;  // the port's HANDLE; null for a simulated adapter
    int baud_;
    std::atomic<bool> stop_{false};
    std::mutex stop_mutex_;  // with `stopping_`, ends a simulated adapter's wait
    std::condition_variable stopping_;
    std::atomic<bool> failed_{false};
    std::mutex mutex_;  // guards what follows
    std::vector<Received> queued_;
    std::optional<std::string> failure_;
    std::function<void()> wake_;
    std::thread reader_;  // last: starts once everything above exists
};

// The system's message for error `code`, in UTF-8, led by "[code] ".
std::string windowsErrorText(unsigned long code);

// The steady clock in microseconds, as the frame loop reads it.
Micros steadyMicros();

}  // namespace ostrel::link
