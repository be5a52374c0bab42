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

// Longest the packet buffer may be after a link read, in characters.
inline constexpr std::size_t MAX_BUFFER_SIZE = 10000;
// Longest the adapter-menu buffer may be after a capture, in characters.
inline constexpr std::size_t MENU_BUFFER_LIMIT = 5000;

// Everything the link owns between frames. Characters are bytes 0..255 as
// received; no text decoding happens anywhere in the link.
struct LinkState {
    SerialPortPtr ser;        // absent, or the connection to the adapter
    std::string device_name;  // the device path every (re)open uses
    std::string data_buffer;  // received characters not yet consumed

    bool got_new_packet = false;  // a packet reached the skin; cleared by every draw
    bool show_menu = false;       // the newest complete line was adapter-menu text
    int dont_draw_menu = 0;       // bytes waiting at this frame's read; 0 when none

    std::string menu_buffer;  // characters since the last menu framing sequence
    std::string menu_data;    // the menu screen text the overlay draws
};

// What the link takes from the settings snapshot.
struct LinkSettings {
    bool show_menu = true;  // the overlay is allowed at all
};

}  // namespace ostrel::link
