#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <vector>

#include "micros.h"
#include "source_read.h"

// What the link gives the frame loop: packets, menu screens and connection
// events.
namespace ostrel::link {

// A complete controller packet (one character per bit, LFs removed) and the
// arrival of the chunk that completed it.
struct ControllerPacket {
    std::string bits;
    Micros arrival_us = 0;
};

// What one wake of the frame loop got from the link.
struct LinkRead {
    std::vector<ControllerPacket> packets;        // due now, oldest first
    std::optional<std::string> completed_screen;  // the newest clean menu screen
    std::vector<ConnectionEvent> events;          // as they happened, never delayed
    std::size_t bytes = 0;                        // characters that reached the framing
};

}  // namespace ostrel::link
