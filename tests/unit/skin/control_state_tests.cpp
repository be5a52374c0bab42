/*
 * Feeds hand-built controller packets to skins loaded from freshly written XML and checks the
 * button states, stick and trigger values and counter totals that come out. The fixture supplies a
 * small image, load() builds a skin for one console type, and parsePacket() pushes one packet into
 * it, after which the tests read the skin's public fields. A skin remembers what was held from one
 * packet to the next, so the order of parsePacket calls inside a test is part of what is checked.
 * Calling load() again replaces the skin and drops that memory.
 */
#include <SDL_ttf.h>
#include <gtest/gtest.h>

#include "skin/skin.h"
#include "skin_test_support.h"

namespace ostrel::skin {
namespace {

using ostrel::testing::ProgramDir;

// The names of all the tested consoles together, so one XML body serves them all. A name the
// loaded type does not feed, such as "cup" on a nes skin, simply stays released.
const char* const CONTROL_NAMES[] = {"a",     "b",     "x",      "y",     "z",     "l",
                                     "r",     "start", "select", "up",    "down",  "left",
                                     "right", "cup",   "cdown",  "cleft", "cright"};

// Packets are built from the bits that are set; every other character is 0x00.
std::string packet(size_t length, std::initializer_list<size_t> set_bits = {}) {
    // The bit positions must be below `length`, because operator[] does not check them. packet(8,
    // {0, 3}) gives eight characters with '1' at 0 and 3.
    std::string bits(length, '\0');
    for (size_t bit : set_bits) bits[bit] = '1';
    return bits;
}

// Writes one byte as eight bit characters from `index` on, most significant first.
void putByte(std::string& bits, size_t index, unsigned int byte) {
    // Zero bits are written as well as ones, so a second call on the same place fully replaces the
    // first value. 0x81 becomes '1', six zeros, '1'. The string must already hold eight characters
    // from `index` on.
    for (size_t i = 0; i < 8; ++i) bits[index + i] = (byte >> (7 - i)) & 1 ? '1' : '\0';
}

class ControlStateTest : public ::testing::Test {
protected:
    // Written before any load(), since the buttons in skin directory "s" all refer to this image.
    ControlStateTest() { program.writeSkinPng("s/a.png", 2, 2); }

    // A skin of `type` with one button per control name, plus `children`.
    Skin& load(const std::string& type, const std::string& children = "") {
        // Elements passed in `children` come after the seventeen standard buttons, so an extra
        // button is found at the end of the XML.
        std::string xml;
        for (const char* name : CONTROL_NAMES) {
            xml += std::string("<button image=\"a.png\" name=\"") + name + "\" x=\"0\" y=\"0\"/>\n";
        }
        skin_tests::Loaded loaded = skin_tests::loadRecorded(
            program.writeSkinXml("s", xml + children, type), program.pathText());
        // An element that warns while loading fails here, instead of showing up later as a
        // puzzling value in the test body.
        EXPECT_EQ(loaded.output, "");
        // The fixture takes ownership, so the reference returned below is good until the next
        // load().
        skin = std::move(loaded.skin);
        EXPECT_TRUE(skin->success);
        return *skin;
    }

    // Keeps the order of skin->buttons and keeps duplicates, so expected lists must be written in
    // that order too: "b" before "r".
    std::vector<std::string> pressedButtons() const {
        std::vector<std::string> pressed;
        for (const Button& button : skin->buttons) {
            if (button.state == ButtonState::pressed) pressed.push_back(button.name);
        }
        return pressed;
    }

    // at() throws when a counter was dropped at load, which ends the test instead of reading past
    // the vector.
    Counter& counter(size_t index = 0) { return skin->counters.at(index); }

    ProgramDir program;
    std::unique_ptr<Skin> skin;
};

// `length` must be the packet length of `type`, otherwise the packet is ignored and a row
// expecting no button would pass for the wrong reason.
struct BitCase {
    const char* type;
    size_t length;
    size_t bit;
    const char* button;  // nullptr: the bit is not read
};

TEST_F(ControlStateTest, EachBitPressesItsButton) {
    const BitCase cases[] = {
        {"nes", 8, 0, "a"},
        {"nes", 8, 1, "b"},
        {"nes", 8, 2, "select"},
        {"nes", 8, 3, "start"},
        {"nes", 8, 4, "up"},
        {"nes", 8, 5, "down"},
        {"nes", 8, 6, "left"},
        {"nes", 8, 7, "right"},
        {"snes", 16, 0, "b"},
        {"snes", 16, 1, "y"},
        {"snes", 16, 2, "select"},
        {"snes", 16, 3, "start"},
        {"snes", 16, 4, "up"},
        {"snes", 16, 5, "down"},
        {"snes", 16, 6, "left"},
        {"snes", 16, 7, "right"},
        {"snes", 16, 8, "a"},
        {"snes", 16, 9, "x"},
        {"snes", 16, 10, "l"},
        {"snes", 16, 11, "r"},
        {"snes", 16, 12, nullptr},
        {"snes", 16, 13, nullptr},
        {"snes", 16, 14, nullptr},
        {"snes", 16, 15, nullptr},
        {"n64", 32, 0, "a"},
        {"n64", 32, 1, "b"},
        {"n64", 32, 2, "z"},
        {"n64", 32, 3, "start"},
        {"n64", 32, 4, "up"},
        {"n64", 32, 5, "down"},
        {"n64", 32, 6, "left"},
        {"n64", 32, 7, "right"},
        {"n64", 32, 8, nullptr},
        {"n64", 32, 9, nullptr},
        {"n64", 32, 10, "l"},
        {"n64", 32, 11, "r"},
        {"n64", 32, 12, "cup"},
        {"n64", 32, 13, "cdown"},
        {"n64", 32, 14, "cleft"},
        {"n64", 32, 15, "cright"},
        {"gamecube", 64, 0, nullptr},
        {"gamecube", 64, 1, nullptr},
        {"gamecube", 64, 2, nullptr},
        {"gamecube", 64, 3, "start"},
        {"gamecube", 64, 4, "y"},
        {"gamecube", 64, 5, "x"},
        {"gamecube", 64, 6, "b"},
        {"gamecube", 64, 7, "a"},
        {"gamecube", 64, 8, nullptr},
        {"gamecube", 64, 9, "l"},
        {"gamecube", 64, 10, "r"},
        {"gamecube", 64, 11, "z"},
        {"gamecube", 64, 12, "up"},
        {"gamecube", 64, 13, "down"},
        {"gamecube", 64, 14, "right"},
        {"gamecube", 64, 15, "left"},
    };
    for (const BitCase& c : cases) {
        SCOPED_TRACE(std::string(c.type) + " bit " + std::to_string(c.bit));
        // A fresh skin for each row, so a button left pressed by the row before cannot appear in
        // the result.
        load(c.type);
        std::string bits = packet(c.length, {c.bit});
        // Centred GameCube sticks, so that only the bit under test differs.
        if (c.length == 64) putByte(bits, 16, 128), putByte(bits, 24, 128);
        skin->parsePacket(bits);
        // The whole list is compared, not just the named button, so a bit that presses a second
        // button fails as well. Row {"snes", 16, 8, "a"} expects exactly {"a"}, and a nullptr row
        // expects an empty list.
        const std::vector<std::string> expected =
            c.button ? std::vector<std::string>{c.button} : std::vector<std::string>{};
        EXPECT_EQ(pressedButtons(), expected);
    }
}

TEST_F(ControlStateTest, PacketOfWrongLengthChangesNothing) {
    load("snes");
    // The skin's own type fixes the length: 32 characters suit an n64 skin but are refused by this
    // snes one.
    skin->parsePacket(packet(8, {0, 1, 2, 3}));
    skin->parsePacket(packet(17, {0, 1, 2, 3}));
    skin->parsePacket(packet(32, {0, 1, 2, 3}));
    EXPECT_TRUE(pressedButtons().empty());
    // Starts from a held button, because the 15-character packet is all zeros. If it were
    // accepted, "b" would be released and the last check would fail.
    skin->parsePacket(packet(16, {0}));
    skin->parsePacket(packet(15));
    EXPECT_EQ(pressedButtons(), std::vector<std::string>{"b"});
}

// Only "1" presses: any other character in a button's place releases it.
TEST_F(ControlStateTest, OtherCharactersRelease) {
    load("snes");
    skin->parsePacket(packet(16, {0, 11}));
    EXPECT_EQ(pressedButtons(), (std::vector<std::string>{"b", "r"}));
    // Sixteen characters, so the length check lets it through, and none of them is '1', so both
    // held buttons must go up.
    skin->parsePacket("ABCDEFGHIJKLMNOP");
    EXPECT_TRUE(pressedButtons().empty());
}

TEST_F(ControlStateTest, SameNameFeedsEveryElement) {
    // The extra element shares its name with a standard button, and bit 0 has to reach both of
    // them.
    load("nes", R"(<button image="a.png" name="a" x="5" y="5"/>)");
    skin->parsePacket(packet(8, {0}));
    EXPECT_EQ(pressedButtons(), (std::vector<std::string>{"a", "a"}));
}

TEST_F(ControlStateTest, N64StickBytesAreTwosComplement) {
    load("n64", R"(<stick image="a.png" xname="stick_x" yname="stick_y" x="0" y="0"
                         xrange="1" yrange="1"/>
                   <rangebutton image="a.png" name="stick_x" x="0" y="0" from="-0.1" to="0.1"/>
                   <rangebutton image="a.png" name="stick_x" x="0" y="0" from="0.5"/>)");
    // X sits at bit 16 and Y at bit 24. Y gets the inverted byte, which in two's complement is -1
    // minus the value: 0x80 reads as -128 and its partner 0x7F as 127.
    const std::pair<unsigned int, int> cases[] = {{0x80, -128}, {0xFF, -1}, {0x7F, 127}, {0, 0}};
    for (const auto& [byte, value] : cases) {
        SCOPED_TRACE(byte);
        std::string bits = packet(32);
        putByte(bits, 16, byte);
        putByte(bits, 24, 0xFF - byte);
        skin->parsePacket(bits);
        EXPECT_EQ(skin->sticks[0].xvalue, value);
        EXPECT_EQ(skin->sticks[0].yvalue, -1 - value);  // the complementary byte
        // Only GameCube packets move range buttons.
        EXPECT_EQ(skin->rangebuttons[0].value, 0);
        // With the value resting at 0, the first range -0.1 to 0.1 contains it and the second
        // starts above it, whatever the stick byte says.
        EXPECT_TRUE(skin->rangebuttons[0].pressed());
        EXPECT_FALSE(skin->rangebuttons[1].pressed());
    }
}

TEST_F(ControlStateTest, GameCubeBytesFeedSticksTriggersAndRangebuttons) {
    load("gamecube", R"(
        <stick image="a.png" xname="lstick_x" yname="lstick_y" x="0" y="0" xrange="1" yrange="1"/>
        <stick image="a.png" xname="cstick_x" yname="cstick_y" x="0" y="0" xrange="1" yrange="1"/>
        <analog image="a.png" name="trig_l" x="0" y="0" direction="up"/>
        <analog image="a.png" name="trig_r" x="0" y="0" direction="up"/>
        <rangebutton image="a.png" name="lstick_x" x="0" y="0"/>
        <rangebutton image="a.png" name="lstick_y" x="0" y="0"/>
        <rangebutton image="a.png" name="cstick_x" x="0" y="0"/>
        <rangebutton image="a.png" name="cstick_y" x="0" y="0"/>
        <rangebutton image="a.png" name="trig_l" x="0" y="0"/>
        <rangebutton image="a.png" name="trig_r" x="0" y="0"/>)");
    std::string bits = packet(64);
    // Six bytes from bit 16 on, in the order left stick X and Y, C-stick X and Y, left and right
    // trigger. Stick bytes are offset by 128, so 0x80 is 0, 0x00 is -128 and 0x81 is 1, while
    // trigger bytes are taken as they are.
    const unsigned int bytes[] = {0x80, 0x00, 0xFF, 0x81, 0x00, 0xFF};
    for (size_t i = 0; i < 6; ++i) putByte(bits, 16 + 8 * i, bytes[i]);
    skin->parsePacket(bits);
    EXPECT_EQ(skin->sticks[0].xvalue, 0);
    EXPECT_EQ(skin->sticks[0].yvalue, -128);
    EXPECT_EQ(skin->sticks[1].xvalue, 127);
    EXPECT_EQ(skin->sticks[1].yvalue, 1);
    EXPECT_EQ(skin->analogs[0].value, 0);
    EXPECT_EQ(skin->analogs[1].value, 255);
    // The range buttons are declared in the same order as the bytes, so index i matches both
    // lists.
    const int expected[] = {0, -128, 127, 1, 0, 255};
    for (size_t i = 0; i < 6; ++i) EXPECT_EQ(skin->rangebuttons[i].value, expected[i]) << i;
}

TEST_F(ControlStateTest, RangebuttonBoundsScaleBy128Inclusive) {
    load("gamecube", R"(
        <rangebutton image="a.png" name="trig_l" x="0" y="0" from="0.5"/>
        <rangebutton image="a.png" name="trig_l" x="0" y="0" to="0.5"/>
        <rangebutton image="a.png" name="trig_l" x="0" y="0" from="0.25" to="0.5"/>
        <rangebutton image="a.png" name="trig_l" x="0" y="0"/>)");
    struct Case {
        unsigned int trigger;
        bool from_only, to_only, both, neither;
    };
    // Bounds of 0.25 and 0.5 become 32 and 64, even for a trigger that runs to 255. The values
    // 31/32, 63/64 and 64/65 sit on either side of the edges, and 64 itself satisfies all three
    // bounded buttons. A button without bounds stays released throughout.
    const Case cases[] = {{0, false, true, false, false},  {31, false, true, false, false},
                          {32, false, true, true, false},  {63, false, true, true, false},
                          {64, true, true, true, false},   {65, true, false, false, false},
                          {255, true, false, false, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.trigger);
        std::string bits = packet(64);
        putByte(bits, 48, c.trigger);
        skin->parsePacket(bits);
        EXPECT_EQ(skin->rangebuttons[0].pressed(), c.from_only);
        EXPECT_EQ(skin->rangebuttons[1].pressed(), c.to_only);
        EXPECT_EQ(skin->rangebuttons[2].pressed(), c.both);
        EXPECT_EQ(skin->rangebuttons[3].pressed(), c.neither);
    }
}

TEST_F(ControlStateTest, DigitalCounterCountsEachPressOnce) {
    load("nes", R"(<counter name="a" x="0" y="0"/>
                   <counter name="start" x="0" y="0" threshold="50%"/>)");
    // Bit 7 is "right" and stands for "a not held". Held, held, held, released, held has two
    // changes from up to down, hence 2.
    for (bool a : {true, true, true, false, true}) skin->parsePacket(packet(8, {a ? 0u : 7u}));
    EXPECT_EQ(counter(0).value, 2);
    ASSERT_TRUE(counter(0).surface);
    // A threshold changes nothing for a button counter.
    for (bool start : {true, false, true, true}) skin->parsePacket(packet(8, {start ? 3u : 7u}));
    // Held, released, held, held gives presses on the first and third packets; the fourth is the
    // same press continuing.
    EXPECT_EQ(counter(1).value, 2);
}

// Feeds GameCube packets with lstick X at `x` (centred 0) and the trigger at `trigger`.
std::string gameCubePacket(int x, unsigned int trigger = 0, bool l_bit = false) {
    std::string bits = packet(64);
    // `x` must lie in -128 to 127. A value of 128 would give 256, whose low eight bits are zero,
    // and would be read as -128.
    putByte(bits, 16, static_cast<unsigned int>(x + 128));
    // A zero byte means -128, a stick pushed all the way, so the axes not under test need 128
    // written to stay centred.
    putByte(bits, 24, 128);
    putByte(bits, 32, 128);
    putByte(bits, 40, 128);
    putByte(bits, 48, trigger);
    // The digital button at bit 9 is separate from the trigger's byte at bit 48, so tests can set
    // either one alone.
    if (l_bit) bits[9] = '1';
    return bits;
}

TEST_F(ControlStateTest, StickCounterCountsEachEntryPastThreshold) {
    load("gamecube", R"(<counter name="lstick_x+" x="0" y="0" threshold="64"/>
                        <counter name="lstick_x-" x="0" y="0" threshold="64"/>
                        <counter name="stick_x+" x="0" y="0" threshold="64"/>
                        <counter name="lstick_x+" x="0" y="0"/>)");
    // 10 is short of the threshold, 64 reaches it and counts, and 100 is still the same push.
    for (int x : {10, 64, 100}) skin->parsePacket(gameCubePacket(x));
    EXPECT_EQ(counter(0).value, 1);
    // Dropping to 63 ends the first push, so 70 counts as a new one.
    for (int x : {63, 70}) skin->parsePacket(gameCubePacket(x));
    EXPECT_EQ(counter(0).value, 2);
    EXPECT_EQ(counter(1).value, 0);
    // A "-" counter mirrors the threshold, so -64 is already enough.
    skin->parsePacket(gameCubePacket(-64));
    EXPECT_EQ(counter(1).value, 1);
    EXPECT_EQ(counter(2).value, 0);  // the GameCube feeds lstick_x and cstick_x only
    EXPECT_EQ(counter(3).value, 0);  // no threshold, no stick counting
}

TEST_F(ControlStateTest, TriggerCounterCountsButtonOrTriggerOnce) {
    // The counter treats the button and the trigger as one input that is down when either is down,
    // and counts when that combined input goes from up to down.
    load("gamecube", R"(<counter name="l" x="0" y="0" threshold="100"/>)");
    skin->parsePacket(gameCubePacket(0, 120));
    EXPECT_EQ(counter().value, 1);
    skin->parsePacket(gameCubePacket(0, 120, true));
    EXPECT_EQ(counter().value, 1);
    skin->parsePacket(gameCubePacket(0, 120, false));
    skin->parsePacket(gameCubePacket(0, 120, true));  // trigger still past the threshold
    EXPECT_EQ(counter().value, 1);
    // Both have to be up before another press can count; after that the button alone is enough.
    skin->parsePacket(gameCubePacket(0, 0, false));
    skin->parsePacket(gameCubePacket(0, 0, true));
    EXPECT_EQ(counter().value, 2);
    // The trigger now reaches the threshold while the button is held, which continues the same
    // press.
    skin->parsePacket(gameCubePacket(0, 100, true));
    EXPECT_EQ(counter().value, 2);
    skin->parsePacket(gameCubePacket(0, 0, false));
    skin->parsePacket(gameCubePacket(0, 99, false));
    EXPECT_EQ(counter().value, 2);
    skin->parsePacket(gameCubePacket(0, 100, false));  // the threshold itself counts
    EXPECT_EQ(counter().value, 3);
}

TEST_F(ControlStateTest, TriggerCounterOnOtherConsolesCountsTheBit) {
    // The explicit size_t values give both tuples one type, which the braced list needs in order
    // to be deduced.
    for (const auto& [type, length, bit] :
         {std::tuple{"snes", size_t{16}, size_t{10}}, std::tuple{"n64", size_t{32}, size_t{10}}}) {
        SCOPED_TRACE(type);
        load(type, R"(<counter name="l" x="0" y="0" threshold="100"/>)");
        // Bit 15 fills the packets without "l". It is unread on snes and is "cright" on n64, so it
        // cannot touch this counter.
        for (bool l : {true, false, true}) skin->parsePacket(packet(length, {l ? bit : 15}));
        EXPECT_EQ(counter().value, 2);
    }
}

TEST_F(ControlStateTest, ResetWhileHeldCountsAgainOnlyAfterRelease) {
    load("nes", R"(<counter name="a" x="0" y="0" prefix="#"/>)");
    skin->parsePacket(packet(8, {0}));
    ASSERT_EQ(counter().value, 1);
    skin->resetCounters();
    EXPECT_EQ(counter().value, 0);
    ASSERT_TRUE(counter().surface);
    int width = 0, height = 0;
    // Measuring with the counter's own font avoids a fixed pixel width and takes the prefix into
    // account.
    TTF_SizeUTF8(counter().render_font.get(), "#0", &width, &height);
    EXPECT_EQ(counter().surface->w, width);
    // The reset clears the total but not the memory that "a" is down, so a packet that still holds
    // it is no new press.
    skin->parsePacket(packet(8, {0}));
    EXPECT_EQ(counter().value, 0);
    skin->parsePacket(packet(8));
    skin->parsePacket(packet(8, {0}));
    EXPECT_EQ(counter().value, 1);
}

}  // namespace
}  // namespace ostrel::skin
