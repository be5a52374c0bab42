// Any bytes, in any pieces, through the framing and the menu capture as the
// link's input hands them on. The limits alone bound what is kept, what is
// cut is always a whole line, and a completed menu screen is clean.
#include <fuzzer/FuzzedDataProvider.h>

#include <cstdlib>

#include "link/framing.h"
#include "link/packet_stream.h"

namespace {

using namespace ostrel::link;

void require(bool condition) {
    if (!condition) std::abort();
}

void checkPackets(const LinkRead& read, bool show_menu_allowed) {
    for (const ControllerPacket& packet : read.packets) {
        require(packet.bits.find('\n') == std::string::npos);
        if (show_menu_allowed) require(!isMenuData(packet.bits));
        packetDebugText(packet.bits);
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    FuzzedDataProvider input(data, size);
    StreamState stream;
    const LinkSettings settings{input.ConsumeBool()};
    Micros arrival_us = 0;
    while (input.remaining_bytes() > 0) {
        const auto length = input.ConsumeIntegralInRange<std::size_t>(1, 12000);
        Chunk chunk{input.ConsumeBytesAsString(length), ++arrival_us, input.ConsumeBool()};
        if (chunk.bytes.empty()) break;
        LinkRead read;
        takeChunk(stream, chunk, settings, read);
        require(read.bytes == chunk.bytes.size());
        checkPackets(read, settings.show_menu);
        if (read.completed_screen) {
            require(read.completed_screen->find('\x1b') == std::string::npos);
        }
        require(stream.data_buffer.size() <= MAX_BUFFER_SIZE);
        require(stream.menu.menu_buffer.size() <= MENU_BUFFER_LIMIT);
        require(stream.menu.menu_data == stream.menu.menu_buffer);
    }
    return 0;
}
