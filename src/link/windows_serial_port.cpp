/*
 * Reads a serial port, or runs a simulated adapter, on a thread of its own and queues the bytes
 * for whoever calls take(). open() prepares the device and the constructor starts the thread,
 * which stamps chunks for deliver() and ends through fail() when a read breaks. The queue, the
 * failure and the waker are shared under mutex_; stop_ ends the thread. The waker runs with no
 * lock held, on the reader thread or on the caller's in wakeWith(), so it may itself call take().
 */
#include "windows_serial_port.h"

#include <windows.h>

#include <algorithm>
#include <chrono>

#include "in_process_adapter.h"

namespace ostrel::link {

namespace {

// How long one read waits for a first byte: the longest a close waits for the
// reader to notice.
constexpr DWORD READ_WAIT_MS = 100;
constexpr DWORD READ_BUFFER_BYTES = 4096;

std::wstring widen(const std::string& text) {
    if (text.empty()) return {};
    // The first call only measures. The input length is passed explicitly, so the result counts no
    // terminator.
    const int length =
        MultiByteToWideChar(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), nullptr, 0);
    std::wstring wide(static_cast<std::size_t>(length), L'\0');
    MultiByteToWideChar(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), wide.data(),
                        length);
    return wide;
}

std::string narrow(const std::wstring& wide) {
    if (wide.empty()) return {};
    const int length = WideCharToMultiByte(CP_UTF8, 0, wide.data(), static_cast<int>(wide.size()),
                                           nullptr, 0, nullptr, nullptr);
    std::string text(static_cast<std::size_t>(length), '\0');
    WideCharToMultiByte(CP_UTF8, 0, wide.data(), static_cast<int>(wide.size()), text.data(), length,
                        nullptr, nullptr);
    return text;
}

// COM10 and above open only through the device namespace; every port does.
std::wstring devicePath(const std::string& name) {
    const std::wstring wide = widen(name);
    // "COM3" becomes "\\.\COM3"; a name that already has the prefix is kept, not prefixed twice.
    if (wide.rfind(L"\\\\.\\", 0) == 0) return wide;
    return L"\\\\.\\" + wide;
}

bool configure(HANDLE port, int baud) {
    DCB dcb{};
    dcb.DCBlength = sizeof dcb;
    // Starts from the port's present state, so that fields not set below keep their values.
    if (!GetCommState(port, &dcb)) return false;
    dcb.BaudRate = static_cast<DWORD>(baud);
    dcb.ByteSize = 8;
    dcb.Parity = NOPARITY;
    dcb.StopBits = ONESTOPBIT;
    dcb.fBinary = TRUE;
    dcb.fParity = FALSE;
    dcb.fOutxCtsFlow = FALSE;
    dcb.fOutxDsrFlow = FALSE;
    dcb.fDsrSensitivity = FALSE;
    // In-band flow control and the dropping of null bytes are off because either would take byte
    // values out of the stream.
    dcb.fOutX = FALSE;
    dcb.fInX = FALSE;
    dcb.fNull = FALSE;
    // If this were TRUE, a line error would stop further reads until ClearCommError was called.
    dcb.fAbortOnError = FALSE;
    dcb.fDtrControl = DTR_CONTROL_ENABLE;
    dcb.fRtsControl = RTS_CONTROL_ENABLE;
    if (!SetCommState(port, &dcb)) return false;
    // A read returns as soon as any byte is there, or empty after
    // READ_WAIT_MS with none.
    COMMTIMEOUTS timeouts{};
    timeouts.ReadIntervalTimeout = MAXDWORD;
    timeouts.ReadTotalTimeoutMultiplier = MAXDWORD;
    timeouts.ReadTotalTimeoutConstant = READ_WAIT_MS;
    return SetCommTimeouts(port, &timeouts) != 0;
}

// A USB adapter pulled out can leave reads succeeding empty; the port's
// status then fails.
bool portStillThere(HANDLE port) {
    DWORD errors = 0;
    COMSTAT status{};
    return ClearCommError(port, &errors, &status) != 0;
}

}  // namespace

// The system allocates the message, so it goes back through LocalFree. Trailing line ends, spaces
// and full stops are trimmed: code 5 with "Access is denied.\r\n" gives "[5] Access is denied". A
// code without a message gives "Unknown error" after its number.
std::string windowsErrorText(unsigned long code) {
    wchar_t* buffer = nullptr;
    const DWORD length = FormatMessageW(
        FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS,
        nullptr, code, 0, reinterpret_cast<wchar_t*>(&buffer), 0, nullptr);
    std::wstring message = length > 0 && buffer ? std::wstring(buffer, length) : std::wstring();
    if (buffer) LocalFree(buffer);
    while (!message.empty() && (message.back() == L'\n' || message.back() == L'\r' ||
                                message.back() == L' ' || message.back() == L'.')) {
        message.pop_back();
    }
    // Appended piece by piece: gcc 12 warns falsely (-Wrestrict) about
    // "[" + std::string.
    std::string text = "[";
    text += std::to_string(code);
    text += "] ";
    text += message.empty() ? std::string("Unknown error") : narrow(message);
    return text;
}

Micros steadyMicros() {
    const auto since_epoch = std::chrono::steady_clock::now().time_since_epoch();
    return std::chrono::duration_cast<std::chrono::microseconds>(since_epoch).count();
}

common::Result<std::unique_ptr<WindowsSerialPort>> WindowsSerialPort::open(const std::string& name,
                                                                           int baud) {
    if (std::optional<common::Console> console = simulatedAdapterNamed(name)) {
        return common::success(
            std::unique_ptr<WindowsSerialPort>(new WindowsSerialPort(nullptr, baud, console)));
    }
    // Share mode 0 makes the open exclusive: while this handle lives, another open of the port
    // fails.
    HANDLE port =
        CreateFileW(devicePath(name).c_str(), GENERIC_READ, 0, nullptr, OPEN_EXISTING, 0, nullptr);
    if (port == INVALID_HANDLE_VALUE) return {.error = windowsErrorText(GetLastError())};
    if (!configure(port, baud)) {
        // Saved first, since CloseHandle may replace the thread's last error.
        const DWORD error = GetLastError();
        CloseHandle(port);
        return {.error = windowsErrorText(error)};
    }
    // Drops input that the driver buffered before this point, so the first chunk holds no older
    // bytes.
    PurgeComm(port, PURGE_RXCLEAR);
    return common::success(
        std::unique_ptr<WindowsSerialPort>(new WindowsSerialPort(port, baud, std::nullopt)));
}

// The lambda copies `simulated`, because the thread goes on after the constructor's parameters are
// gone.
WindowsSerialPort::WindowsSerialPort(void* handle, int baud,
                                     std::optional<common::Console> simulated)
    : handle_(handle), baud_(baud), reader_([this, simulated] {
          if (simulated) {
              simulateUntilStopped(*simulated);
          } else {
              readUntilStopped();
          }
      }) {}

WindowsSerialPort::~WindowsSerialPort() {
    {
        // The lock keeps stop_ from changing between a simulated adapter's test of it and its
        // wait; otherwise the notification could be missed and the join held up until the wait ran
        // out.
        std::lock_guard lock(stop_mutex_);
        stop_ = true;
    }
    stopping_.notify_all();
    // A read in progress returns within READ_WAIT_MS; cancelling it only
    // shortens the wait where the driver allows.
    if (handle_) CancelIoEx(handle_, nullptr);
    // Joined before the handle is closed, so no read can be using it by then.
    reader_.join();
    if (handle_) CloseHandle(handle_);
}

WindowsSerialPort::Taken WindowsSerialPort::take() {
    std::lock_guard lock(mutex_);
    Taken taken{std::move(queued_), std::move(failure_)};
    // A moved-from optional still counts as holding a value, so without the reset below the same
    // failure would be reported again; the clear makes the queue certainly empty.
    queued_.clear();
    failure_.reset();
    return taken;
}

// What arrived before the waker did would otherwise wait for the next chunk.
void WindowsSerialPort::wakeWith(std::function<void()> wake) {
    bool waiting = false;
    {
        std::lock_guard lock(mutex_);
        wake_ = std::move(wake);
        waiting = !queued_.empty() || failure_.has_value();
    }
    // Called after the lock is released, as a waker that calls take() would otherwise deadlock on
    // mutex_.
    if (waiting && wake_) wake_();
}

void WindowsSerialPort::readUntilStopped() {
    std::string buffer(READ_BUFFER_BYTES, '\0');
    while (!stop_) {
        DWORD got = 0;
        if (!ReadFile(handle_, buffer.data(), READ_BUFFER_BYTES, &got, nullptr)) {
            const DWORD error = GetLastError();
            // A read cancelled by the destructor also fails; that is a close, not a lost port.
            if (stop_) return;
            fail(windowsErrorText(error));
            return;
        }
        if (got > 0) {
            // Only the `got` bytes are copied out; the buffer keeps its full size for the next
            // read.
            deliver({buffer.substr(0, got), steadyMicros()});
        } else if (!portStillThere(handle_)) {
            fail(windowsErrorText(GetLastError()));
            return;
        }
    }
}

void WindowsSerialPort::simulateUntilStopped(common::Console console) {
    InProcessAdapter adapter(console, steadyMicros());
    // Held while stop_ is tested and on entering the wait, but released while the adapter is read
    // and chunks are delivered, so the destructor is not blocked by that work.
    std::unique_lock lock(stop_mutex_);
    while (!stop_) {
        lock.unlock();
        SourceRead read = adapter.read(steadyMicros());
        for (Chunk& chunk : read.chunks) deliver({std::move(chunk.bytes), chunk.arrival_us});
        lock.lock();
        // A wake time 1'800 ahead of the clock waits 1'800 microseconds; one already past, or none
        // at all, gives 0 and the loop goes on at once.
        const Micros wait_us = std::max<Micros>(adapter.wakeAt().value_or(0) - steadyMicros(), 0);
        stopping_.wait_for(lock, std::chrono::microseconds(wait_us),
                           [this] { return stop_.load(); });
    }
}

void WindowsSerialPort::deliver(Received chunk) {
    // One wake per batch: the loop takes every queued chunk when it runs.
    std::function<void()> wake;
    {
        std::lock_guard lock(mutex_);
        // Tested before the push: an empty queue means that the loop has taken everything and
        // needs a new wake. Three chunks arriving before one take() cause a single wake. The copy
        // lets the waker run outside the lock.
        if (queued_.empty()) wake = wake_;
        queued_.push_back(std::move(chunk));
    }
    if (wake) wake();
}

void WindowsSerialPort::fail(std::string message) {
    std::function<void()> wake;
    {
        std::lock_guard lock(mutex_);
        failure_ = std::move(message);
        // Taken even when chunks are already queued, so a failure wakes the loop regardless of the
        // batch before it.
        wake = wake_;
    }
    // Set before the wake, so the woken loop already sees isOpen() as false and finds the message
    // in take().
    failed_ = true;
    if (wake) wake();
}

}  // namespace ostrel::link
