#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "common/result.h"

// Scripts of packets for --play. The format, one item per line:
//
//   # a comment            ignored, as are blank lines
//   10000000               a packet: only "0" and "1"; "0" is sent as the byte
//                          0x00, "1" as "1", and an LF follows. Each packet
//                          takes one adapter poll (1/60 s by default).
//   wait 250               silence for 250 milliseconds (a whole number)
//
// Leading and trailing white space (CR included) is ignored on every line.
namespace ostrel::adapter_sim {

struct PlayStep {
    enum class Kind { packet, wait };
    Kind kind = Kind::packet;
    std::string bits;  // packet: the bit characters as sent (0x00 / "1")
    int wait_ms = 0;   // wait: milliseconds
};

using PlayScript = std::vector<PlayStep>;

// The first line that is not understood makes the whole script an error
// naming that line ("line 3: ...").
common::Result<PlayScript> parsePlayText(std::string_view text);
common::Result<PlayScript> loadPlayFile(const std::string& path);

}  // namespace ostrel::adapter_sim
