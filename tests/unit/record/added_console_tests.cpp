#include <gtest/gtest.h>

#include <array>
#include <chrono>

#include "common/game_console/game_console.h"
#include "display/composition.h"
#include "record/recording_reader.h"
#include "record/recording_writer.h"
#include "render_fixture.h"

using namespace ostrel;
using namespace ostrel::record;
using namespace ostrel::record::fixtures;
namespace support = ostrel::testing;

namespace {

// A console that exists only here: two buttons and one stick in a 24-bit
// packet. Nothing outside this file knows it, so every step below that
// works reads it from the console table.
constexpr std::array<common::ButtonBit, 2> TEST_BUTTONS = {{{0, "a"}, {1, "b"}}};
constexpr std::array<common::StickBytes, 1> TEST_STICKS = {{
    {{"stick_x", 8, common::ByteCoding::twos_complement},
     {"stick_y", 16, common::ByteCoding::twos_complement}},
}};
const common::ConsoleInfo TEST_CONSOLE{common::Console{4}, "testpad",   "TestPad", 24,
                                       TEST_BUTTONS,       TEST_STICKS, {},        false};

// Button a pressed, b released, the stick at x = +64 and y = 0.
constexpr const char* PACKET =
    "10000000"
    "01000000"
    "00000000";

}  // namespace

TEST(AddedConsole, APacketOfATableOnlyConsoleIsParsedDrawnRecordedAndReadBack) {
    const common::AddedConsole added(TEST_CONSOLE);
    ASSERT_TRUE(added.added());

    support::ProgramDir program;
    const std::string dir = program.skinPath("pad");
    std::filesystem::create_directories(dir);
    support::writeSolidPng(dir + "/bg.png", 64, 32, GREY);
    support::writeSolidPng(dir + "/a.png", 4, 4, RED);
    support::writeSolidPng(dir + "/dot.png", 2, 2, BLUE);
    const std::string path = program.writeSkinXml(
        "pad",
        "<background name=\"Plain\" image=\"bg.png\"/>\n"
        "<button name=\"a\" image=\"a.png\" x=\"0\" y=\"0\"/>\n"
        "<stick image=\"dot.png\" xname=\"stick_x\" yname=\"stick_y\" x=\"30\" y=\"20\" "
        "xrange=\"20\" yrange=\"8\"/>",
        "testpad");
    skin::Skin skin(path, program.path().string(), ostrel::common::standardOutput(false));
    ASSERT_TRUE(skin.success);
    EXPECT_EQ(skin.console, common::Console{4});

    // Recorded and read back: the header names the console, the packet returns.
    const std::string recording = program.path().string() + "/session.txt";
    {
        auto started = RecordingWriter::start(recording);
        ASSERT_TRUE(started.ok()) << started.error;
        const auto& writer = started.value;
        writer->addPacket(std::chrono::steady_clock::now(), PACKET);
        ASSERT_EQ(writer->stop().error, "");
        EXPECT_EQ(writer->packets(), 1u);
    }
    const auto opened = openRecording(recording);
    ASSERT_TRUE(opened.ok()) << opened.error;
    RecordingReader& reader = *opened.value.reader;
    ASSERT_TRUE(reader.readHeader().ok());
    EXPECT_EQ(reader.header().console, "testpad");
    RecordedPacket packet;
    ASSERT_EQ(reader.next(packet), RecordingReader::Next::Packet);
    EXPECT_EQ(packet.bits, PACKET);

    // Parsed and drawn: button a shows, the stick sits half its range right.
    skin.parsePacket(packet.bits);
    EXPECT_EQ(skin.sticks.at(0).xvalue, 64);
    const common::SurfacePtr frame =
        display::composeFrame(skin, skin.backgrounds.at(0), display::DisplaySettings{}, nullptr);
    ASSERT_TRUE(frame);
    EXPECT_EQ(support::pixel(frame.get(), 1, 1), RED);
    EXPECT_EQ(support::pixel(frame.get(), 40, 20), BLUE);
    EXPECT_EQ(support::pixel(frame.get(), 30, 20), GREY);
}

TEST(AddedConsole, AnEntryWhoseConsoleOrNameIsTakenIsNotAdded) {
    common::ConsoleInfo clash = TEST_CONSOLE;
    clash.name = "nes";
    const common::AddedConsole refused(clash);
    EXPECT_FALSE(refused.added());
    EXPECT_EQ(common::consoleInfo(common::Console::nes).packet_length, 8u);
    EXPECT_FALSE(common::consoleNamed("testpad"));
}
