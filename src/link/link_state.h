#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

class QSerialPort;

namespace ostrel::link {

// Deletes a serial connection, closing it first.
struct SerialPortDeleter {
    void operator()(QSerialPort* port) const;
};
using SerialPortPtr = std::unique_ptr<QSerialPort, SerialPortDeleter>;

// Longest the packet buffer may be after a chunk is taken, in characters.
inline constexpr std::size_t MAX_BUFFER_SIZE = 10000;
// Longest the adapter-menu buffer may be after a capture, in characters.
inline constexpr std::size_t MENU_BUFFER_LIMIT = 5000;

// Moments on the program's one monotonic clock, in microseconds. Arrival
// times, the display delay and the frame loop's schedule all use it.
using Micros = std::int64_t;

// The connection to the adapter: what main hands over from the launcher.
struct LinkState {
    SerialPortPtr ser;        // absent, or the connection to the adapter
    std::string device_name;  // the device path every (re)open uses
};

// Bytes as one read of the port received them. Characters are bytes 0..255
// as received; no text decoding happens anywhere in the link.
struct Chunk {
    std::string bytes;
    Micros arrival_us = 0;
    // The first chunk after the port was (re)opened: whatever the framing
    // held from before belongs to a stream that has ended.
    bool after_reopen = false;
};

// A complete controller packet (one character per bit, LFs removed) and the
// arrival of the chunk that completed it.
struct ControllerPacket {
    std::string bits;
    Micros arrival_us = 0;
};

// Something that happened to the connection. Never delayed: an unplugged
// adapter is shown at once, whatever the display delay.
struct ConnectionEvent {
    enum class Kind {
        Lost,        // a read failed; the port is closed
        OpenFailed,  // a reopen attempt failed
        Reopened,    // reading resumes
    };
    Kind kind;
    std::string error;  // the library's text; empty for Reopened
    Micros at_us = 0;
};

// What the link's input produced at one moment.
struct SourceRead {
    std::vector<Chunk> chunks;
    std::vector<ConnectionEvent> events;
};

// What one wake of the frame loop got from the link.
struct LinkRead {
    std::vector<ControllerPacket> packets;        // due now, oldest first
    std::optional<std::string> completed_screen;  // the newest clean menu screen
    std::vector<ConnectionEvent> events;          // as they happened, never delayed
    std::size_t bytes = 0;                        // characters that reached the framing
};

// What the link takes from the settings snapshot.
struct LinkSettings {
    bool show_menu = true;  // the overlay is allowed at all
};

}  // namespace ostrel::link
