#pragma once

#include <functional>
#include <string>

#include "link_state.h"

namespace ostrel::skin {
class Skin;
}

namespace ostrel::link {

inline constexpr int BAUD_RATE = 115200;

// The result of opening a port: the connection, or the library's error text.
struct OpenResult {
    SerialPortPtr port;
    std::string error;  // empty on success
};

// Opens `device_path` at 115200 baud with the library's other defaults, for
// reading only. A relative path means the working directory.
//
// Ports are polled and need no running event loop, but an application object
// (QCoreApplication or QApplication) must exist while a port is open, or Qt
// warns on every open that it cannot watch the port; close ports before the
// application object goes.
OpenResult openPort(const std::string& device_path);

// Called by the menu capture for an immediate draw of a completed screen.
using DrawNow = std::function<void()>;

// The frame's link read: reconnect when the port is gone (printing the
// error's text on failure), otherwise read what is waiting without blocking,
// hand it to the menu capture, cut the newest packet and give controller
// packets to `current_skin`. Never throws; never blocks.
void readData(LinkState& link, const LinkSettings& settings, skin::Skin& current_skin,
              const DrawNow& draw_now);

}  // namespace ostrel::link
