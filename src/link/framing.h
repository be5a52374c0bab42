#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace ostrel::link {

// Cuts every complete packet (the characters between two LFs) out of
// `buffer`, oldest first; the buffer keeps the last LF and what follows it.
// What stands before the first LF is no packet (it began before the port
// was opened) and is dropped with the first cut. Nothing when fewer than two
// LFs are buffered.
std::vector<std::string> cutPackets(std::string& buffer);

// True when the packet holds any character other than 0x00, "1" and LF.
bool isMenuData(std::string_view packet);

// The packet's debug form: "0", "1", or "[code]" per character.
std::string packetDebugText(std::string_view packet);

}  // namespace ostrel::link
