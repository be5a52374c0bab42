/*
 * Checks the console table, the lookups over it and the coding of analog bytes. The lookups can be
 * given a shorter table, which lets a test ask for a console that isn't there. The layout test
 * goes through the entries themselves, so a console added to the table is covered without a change
 * here.
 */
#include <gtest/gtest.h>

#include <set>

#include "common/game_console/game_console.h"

namespace ostrel::common {
namespace {

TEST(GameConsole, NamesAreExactAndEveryEntryIsFoundByItsName) {
    for (const ConsoleInfo& info : consoles()) {
        // Compares addresses: the lookup must return the table's own entry, so two entries with
        // one name would fail.
        EXPECT_EQ(consoleNamed(info.name), &info) << info.name;
        EXPECT_EQ(consoleInfo(info.console).name, info.name);
    }
    for (const char* word : {"NES", "GameCube", "", "nes ", "wii"}) {
        EXPECT_EQ(consoleNamed(word), nullptr) << word;
    }
}

// A console a table lacks is no entry of it, never another console's.
TEST(GameConsole, AConsoleTheTableLacksIsNotFound) {
    const std::span<const ConsoleInfo> built_in = consoles();
    // Drops the first entry, which has to be nes for the checks below to mean anything.
    const std::span<const ConsoleInfo> without_nes = built_in.subspan(1);
    EXPECT_EQ(findConsole(Console::nes, without_nes), nullptr);
    EXPECT_EQ(consoleNamed("nes", without_nes), nullptr);
    EXPECT_EQ(consoleWithPacketLength(8, without_nes), nullptr);
    EXPECT_EQ(findConsole(Console::snes, without_nes), &built_in[1]);
    EXPECT_EQ(findConsole(Console{9}, built_in), nullptr);
    // findConsole answers an unknown console with null, while consoleInfo returns a reference and
    // so has to throw.
    EXPECT_THROW(static_cast<void>(consoleInfo(Console{9})), std::out_of_range);
}

// Every control of a console sits inside its packet and no two share a bit.
TEST(GameConsole, ControlsFitThePacketWithoutOverlapping) {
    for (const ConsoleInfo& info : consoles()) {
        std::set<std::size_t> used;
        // Marks count bits from first as used. A byte starting at bit 16 claims 16 to 23, so the
        // packet must be at least 24 long; insert() reports false for a bit already taken.
        auto claim = [&](std::size_t first, std::size_t count, std::string_view name) {
            for (std::size_t bit = first; bit < first + count; ++bit) {
                EXPECT_LT(bit, info.packet_length) << info.name << " " << name;
                EXPECT_TRUE(used.insert(bit).second) << info.name << " " << name;
            }
        };
        for (const ButtonBit& button : info.buttons) claim(button.index, 1, button.name);
        for (const StickBytes& stick : info.sticks) {
            claim(stick.x.first_bit, 8, stick.x.name);
            claim(stick.y.first_bit, 8, stick.y.name);
        }
        for (const AnalogByte& trigger : info.triggers) claim(trigger.first_bit, 8, trigger.name);
    }
}

TEST(GameConsole, AnalogBytesDecodeAndEncodeBack) {
    struct Case {
        ByteCoding coding;
        unsigned int byte;
        int value;
    };
    // 0x80 is 128: two's complement reads it as 128 - 256 = -128, offset binary as 128 - 128 = 0.
    const Case cases[] = {
        {ByteCoding::twos_complement, 0x00, 0},
        {ByteCoding::twos_complement, 0x7F, 127},
        {ByteCoding::twos_complement, 0x80, -128},
        {ByteCoding::twos_complement, 0xFF, -1},
        {ByteCoding::offset_binary, 0x80, 0},
        {ByteCoding::offset_binary, 0x00, -128},
        {ByteCoding::offset_binary, 0xFF, 127},
        {ByteCoding::plain, 0x00, 0},
        {ByteCoding::plain, 0xFF, 255},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(decodeAnalogByte(c.byte, c.coding), c.value) << c.byte;
        EXPECT_EQ(encodeAnalogByte(c.value, c.coding), c.byte) << c.value;
    }
    // Values beyond a coding's range are clamped and don't wrap: 500 becomes 127, and -500 becomes
    // 0.
    EXPECT_EQ(encodeAnalogByte(500, ByteCoding::twos_complement), 0x7Fu);
    EXPECT_EQ(encodeAnalogByte(-500, ByteCoding::plain), 0x00u);
}

}  // namespace
}  // namespace ostrel::common
