#include "framing.h"

#include "common/console.h"

namespace ostrel::link {

std::optional<std::string> parseData(LinkState& link) {
    std::string& buffer = link.data_buffer;
    // Scanning from the end keeps the work proportional to the newest packet,
    // not to how much older traffic is still buffered.
    const std::size_t last_lf = buffer.rfind('\n');
    if (last_lf == std::string::npos || last_lf == 0) return std::nullopt;
    const std::size_t previous_lf = buffer.rfind('\n', last_lf - 1);
    if (previous_lf == std::string::npos) return std::nullopt;

    std::string packet = buffer.substr(previous_lf + 1, last_lf - previous_lf - 1);
    buffer.erase(0, last_lf);
    return packet;
}

bool isMenuData(std::string_view packet) {
    for (const char c : packet) {
        if (c != '\0' && c != '1' && c != '\n') return true;
    }
    return false;
}

std::string packetDebugText(std::string_view packet) {
    std::string text;
    text.reserve(packet.size());
    for (const char c : packet) {
        if (c == '\0') {
            text += '0';
        } else if (c == '1') {
            text += '1';
        } else {
            text += '[' + std::to_string(static_cast<unsigned char>(c)) + ']';
        }
    }
    return text;
}

void printPacket(std::string_view packet) {
    if (!common::debugEnabled()) return;
    common::debug(packetDebugText(packet));
}

}  // namespace ostrel::link
