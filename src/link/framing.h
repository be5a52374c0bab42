#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "link_state.h"

namespace ostrel::link {

// Cuts the newest complete packet (the characters between the last two LFs)
// out of link.data_buffer; the buffer keeps the last LF and what follows it.
// Nothing when fewer than two LFs are buffered.
std::optional<std::string> parseData(LinkState& link);

// True when the packet holds any character other than 0x00, "1" and LF.
bool isMenuData(std::string_view packet);

// The packet's debug form: "0", "1", or "[code]" per character.
std::string packetDebugText(std::string_view packet);
void printPacket(std::string_view packet);

}  // namespace ostrel::link
