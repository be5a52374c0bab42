/*
 * Splits the adapter's byte stream into LF-delimited packets, tells menu text from controller
 * bits, and renders packets for debugging.
 */
#include "framing.h"

namespace ostrel::link {

std::vector<std::string> cutPackets(std::string& buffer) {
    std::vector<std::string> packets;
    std::size_t start = buffer.find('\n');
    if (start == std::string::npos) return packets;
    while (true) {
        const std::size_t end = buffer.find('\n', start + 1);
        if (end == std::string::npos) break;
        packets.emplace_back(buffer, start + 1, end - start - 1);
        // The closing LF also opens the next packet: "x\n01\n1" yields "01" and leaves "\n1".
        start = end;
    }
    // With only one LF found, the buffer stays whole, text before the LF included.
    if (!packets.empty()) buffer.erase(0, start);
    return packets;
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
            // Through unsigned char, so bytes above 127 do not print as negative codes.
            text += '[' + std::to_string(static_cast<unsigned char>(c)) + ']';
        }
    }
    return text;
}

}  // namespace ostrel::link
