/*
 * Checks how the received byte stream is cut into packets and how a packet is then judged and
 * printed. A packet is what lies between two line feeds, and the closing one stays in the buffer
 * to open the next. The cases use string literals with the s suffix because packets contain zero
 * bytes, which would end a plain literal.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "common/console.h"
#include "link/framing.h"

namespace ostrel::link {
namespace {

using namespace std::string_literals;

struct CutCase {
    const char* name;
    std::string buffer;
    std::vector<std::string> packets;
    std::string buffer_after;
};

TEST(Framing, CutsEveryCompletePacketInOrder) {
    const std::string gamecube(64, '1');
    // In the literal \0\0001 the second escape takes three octal digits, which gives two zero
    // bytes followed by the character 1.
    const CutCase cases[] = {
        {"empty buffer", "", {}, ""},
        {"single LF", "\n", {}, "\n"},
        {"no LF at all", "\0\0001"s, {}, "\0\0001"s},
        {"first packet after opening has no LF before it", "1\0\0\n"s, {}, "1\0\0\n"s},
        {"one packet", "\n1\0\n"s, {"1\0"s}, "\n"},
        {"partial packet stays behind its LF", "\n1\0\n\0\0"s, {"1\0"s}, "\n\0\0"s},
        {"several packets: all, oldest first", "\nA\nB\nC\nrest", {"A", "B", "C"}, "\nrest"},
        {"anything before the opening LF is dropped", "junk\nP\n", {"P"}, "\n"},
        {"two LFs in a row: an empty packet", "\n\n", {""}, "\n"},
        {"a full GameCube packet", "\n" + gamecube + "\n", {gamecube}, "\n"},
        {"0xFF is kept as character 255", "\n\xff\n", {"\xff"}, "\n"},
    };
    for (const CutCase& c : cases) {
        // Cutting changes the buffer in place, so each case works on a copy.
        std::string buffer = c.buffer;
        EXPECT_EQ(cutPackets(buffer), c.packets) << c.name;
        EXPECT_EQ(buffer, c.buffer_after) << c.name;
    }
}

TEST(Framing, TellsMenuTextFromBits) {
    // Zero bytes, the character 1 and line feeds count as bits, and a single other character makes
    // the packet menu text. The digit 0 is therefore menu text, and an empty packet is not.
    const std::pair<std::string, bool> cases[] = {
        {"", false}, {"\0\0001"s, false}, {"\n", false},     {"1\n\0"s, false},   {"0", true},
        {"M", true}, {"\r", true},        {"\x1b[2J", true}, {"\0\0\xff"s, true}, {" ", true},
    };
    for (const auto& [packet, menu] : cases) {
        EXPECT_EQ(isMenuData(packet), menu) << packetDebugText(packet);
    }
}

TEST(Framing, DebugTextShowsBitsAndCodes) {
    // A zero byte prints as 0 and the character 1 as 1, while others print as their code in
    // brackets, so the digit 0 gives [48]. Byte 0xFF has to give 255 and not -1, whether char is
    // signed or not.
    const std::pair<std::string, std::string> cases[] = {
        {"", ""},
        {"\0\0"s
         "1A"s,
         "001[65]"},
        {"\0"s
         "1A"s,
         "01[65]"},
        {"\xff", "[255]"},
        {"M0\r", "[77][48][13]"},
    };
    for (const auto& [packet, text] : cases) EXPECT_EQ(packetDebugText(packet), text);
}

}  // namespace
}  // namespace ostrel::link
