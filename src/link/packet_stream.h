#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <vector>

#include "link_read.h"
#include "menu_capture.h"
#include "source_read.h"

namespace ostrel::link {

// Longest the packet buffer may be after a chunk is taken, in characters.
inline constexpr std::size_t MAX_BUFFER_SIZE = 10000;

// What the link takes from the settings snapshot.
struct LinkSettings {
    bool show_menu = true;  // the overlay is allowed at all
};

// The received bytes between chunks, on their way to packets and menu
// screens.
struct StreamState {
    std::string data_buffer;  // received characters not yet cut into packets
    MenuCapture menu;
    bool show_menu = false;  // the newest complete line was adapter-menu text
};

// Takes one chunk into the framing and the menu capture and appends what it
// completed to `output` (packets, screen and byte count). Every complete line that is not
// adapter-menu text (or every line, when the overlay is off) becomes a controller packet; show_menu
// follows the newest line. The buffer is emptied past MAX_BUFFER_SIZE and before a chunk that
// follows a reopen.
void takeChunk(StreamState& stream, const Chunk& chunk, const LinkSettings& settings,
               LinkRead& output);

}  // namespace ostrel::link
