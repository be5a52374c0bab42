/*
 * Feeds the same received characters to the menu capture and to the packet buffer, where whatever
 * cutPackets leaves behind waits for the next chunk.
 */
#include "packet_stream.h"

#include "framing.h"

namespace ostrel::link {

void takeChunk(StreamState& stream, const Chunk& chunk, const LinkSettings& settings,
               LinkRead& output) {
    if (chunk.after_reopen) stream.data_buffer.clear();
    output.bytes += chunk.bytes.size();
    stream.data_buffer += chunk.bytes;
    if (std::optional<std::string> screen = stripMenuData(stream.menu, chunk.bytes)) {
        output.completed_screen = std::move(screen);
    }
    for (std::string& line : cutPackets(stream.data_buffer)) {
        stream.show_menu = settings.show_menu && isMenuData(line);
        if (stream.show_menu) continue;
        output.packets.push_back({std::move(line), chunk.arrival_us});
    }
    // Checked after the cut, so only leftovers count: 10000 characters stay, 10001 are dropped
    // whole.
    if (stream.data_buffer.size() > MAX_BUFFER_SIZE) stream.data_buffer.clear();
}

}  // namespace ostrel::link
