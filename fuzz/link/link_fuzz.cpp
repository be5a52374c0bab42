// Any bytes, in any pieces, through the framing and the menu capture as a
// frame's link read hands them on. The limits alone bound what is kept, and
// what is cut is always a whole line.
#include <fuzzer/FuzzedDataProvider.h>

#include <cstdlib>

#include "link/framing.h"
#include "link/menu_capture.h"

namespace {

using namespace ostrel::link;

void require(bool condition) {
    if (!condition) std::abort();
}

void takeChunk(LinkState& link, const std::string& chunk) {
    link.dont_draw_menu = static_cast<int>(chunk.size());
    link.data_buffer += chunk;
    int draws = 0;
    stripMenuData(link, chunk, [&] {
        require(link.dont_draw_menu == 0);
        require(link.menu_data.find('\x1b') == std::string::npos);
        ++draws;
    });
    require(draws <= 1);
    require(link.dont_draw_menu == static_cast<int>(chunk.size()));
    require(link.menu_buffer.size() <= MENU_BUFFER_LIMIT);
    require(link.menu_data == link.menu_buffer);
}

void cutPacket(LinkState& link) {
    const std::optional<std::string> packet = parseData(link);
    if (packet) {
        require(packet->find('\n') == std::string::npos);
        require(!link.data_buffer.empty() && link.data_buffer.front() == '\n');
        require(link.data_buffer.find('\n', 1) == std::string::npos);
        const bool only_bits =
            packet->find_first_not_of(std::string("1\0", 2)) == std::string::npos;
        require(isMenuData(*packet) == !only_bits);
        packetDebugText(*packet);
    }
    if (link.data_buffer.size() > MAX_BUFFER_SIZE) link.data_buffer.clear();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    FuzzedDataProvider input(data, size);
    LinkState link;
    const int window_height = input.ConsumeIntegralInRange(1, 4000);
    const int font_size = input.ConsumeIntegralInRange(10, 30);
    while (input.remaining_bytes() > 0) {
        const auto length = input.ConsumeIntegralInRange<std::size_t>(1, 12000);
        const std::string chunk = input.ConsumeBytesAsString(length);
        if (chunk.empty()) break;
        takeChunk(link, chunk);
        cutPacket(link);
        require(link.data_buffer.size() <= MAX_BUFFER_SIZE);
        require(getMenuYOffset(link.menu_data, window_height, font_size) >= 0);
    }
    return 0;
}
