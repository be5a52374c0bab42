#include <gtest/gtest.h>

#include <array>
#include <chrono>
#include <vector>

#include "common/game_console/game_console.h"
#include "config/config.h"
#include "config/setting_table.h"
#include "display/composition.h"
#include "record/recording_reader.h"
#include "record/recording_writer.h"
#include "render_fixture.h"

using namespace ostrel;
using namespace ostrel::record;
using namespace ostrel::record::fixtures;
namespace support = ostrel::testing;

namespace {

// A console that exists only here: two buttons and one stick with a deadzone
// in a 24-bit packet, and the two setting lines of that deadzone. Nothing
// outside this file knows them, so every step below that works reads them
// from the tables the test passes in.
constexpr common::Console TEST_PAD{4};
constexpr std::array<common::ButtonBit, 2> TEST_BUTTONS = {{{0, "a"}, {1, "b"}}};
constexpr std::array<common::StickBytes, 1> TEST_STICKS = {{
    {{"stick_x", 8, common::ByteCoding::twos_complement},
     {"stick_y", 16, common::ByteCoding::twos_complement},
     "testpad_dz",
     "testpad_dz_en"},
}};
const std::array<common::ConsoleInfo, 1> TEST_CONSOLES = {{
    {TEST_PAD, "testpad", "TestPad", 24, TEST_BUTTONS, TEST_STICKS, {}, false},
}};

// The program's settings and the stick's two lines.
std::vector<config::SettingDescriptor> settingsWithTestPad() {
    using enum config::DialogControl;
    std::vector<config::SettingDescriptor> table(config::settingTable().begin(),
                                                 config::settingTable().end());
    table.push_back(
        {"testpad_dz_en", 0, 0, 1, Switch, "TestPad Stick Deadzone", "Enabled: ", "", ""});
    table.push_back({"testpad_dz", 12, 0, 255, Number, "TestPad Stick Deadzone",
                     "Deadzone: ", "steps", "full tilt is 128"});
    return table;
}

// Button a pressed, b released, the stick at x = +64 and y = 0.
constexpr const char* PACKET =
    "10000000"
    "01000000"
    "00000000";

const std::string PAD_SKIN =
    "<background name=\"Plain\" image=\"bg.png\"/>\n"
    "<button name=\"a\" image=\"a.png\" x=\"0\" y=\"0\"/>\n"
    "<stick image=\"dot.png\" xname=\"stick_x\" yname=\"stick_y\" x=\"30\" y=\"20\" "
    "xrange=\"20\" yrange=\"8\"/>";

std::string writePadSkin(const support::ProgramDir& program) {
    const std::string dir = program.skinPath("pad");
    std::filesystem::create_directories(dir);
    support::writeSolidPng(dir + "/bg.png", 64, 32, GREY);
    support::writeSolidPng(dir + "/a.png", 4, 4, RED);
    support::writeSolidPng(dir + "/dot.png", 2, 2, BLUE);
    return program.writeSkinXml("pad", PAD_SKIN, "testpad");
}

}  // namespace

TEST(AddedConsole, APacketOfATableOnlyConsoleIsParsedDrawnRecordedAndReadBack) {
    support::ProgramDir program;
    const std::string path = writePadSkin(program);
    skin::Skin skin(path, program.path().string(), ostrel::common::standardOutput(false),
                    TEST_CONSOLES);
    ASSERT_TRUE(skin.success);
    EXPECT_EQ(skin.console, TEST_PAD);

    // Recorded and read back: the header names the console, the packet returns.
    const std::string recording = program.path().string() + "/session.txt";
    {
        auto started = RecordingWriter::start(recording, TEST_CONSOLES);
        ASSERT_TRUE(started.ok()) << started.error;
        const auto& writer = started.value;
        writer->addPacket(std::chrono::steady_clock::now(), PACKET);
        ASSERT_EQ(writer->stop().error, "");
        EXPECT_EQ(writer->packets(), 1u);
    }
    const auto opened = openRecording(recording, TEST_CONSOLES);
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

// The stick's deadzone is its two setting lines: written to config.txt with
// the defaults, read back, and applied where the display reads the stick.
TEST(AddedConsole, AStickDeadzoneOfATableOnlyConsoleIsSavedReadAndApplied) {
    const std::vector<config::SettingDescriptor> settings = settingsWithTestPad();
    const config::SettingTables tables{settings, TEST_CONSOLES};
    support::ProgramDir program;
    const std::string config_path = program.file("config.txt");
    const config::Config cfg(config_path, config::programDefaults(settings));

    EXPECT_EQ(config::displaySettingsFrom(cfg.loadAll(), tables).deadzone(TEST_PAD, 0),
              (config::StickDeadzone{false, 12}))
        << "the table's defaults";
    config::Settings changed;
    changed.set("testpad_dz_en", 1LL);
    changed.set("testpad_dz", 70LL);
    ASSERT_TRUE(cfg.saveAll(changed).ok());
    const std::string saved = support::readFile(config_path);
    EXPECT_NE(saved.find("\ntestpad_dz_en=1\ntestpad_dz=70\n"), std::string::npos) << saved;

    const config::Config reread(config_path, config::programDefaults(settings));
    const display::DisplaySettings display = config::displaySettingsFrom(reread.loadAll(), tables);
    EXPECT_EQ(display.deadzone(TEST_PAD, 0), (config::StickDeadzone{true, 70}));

    const std::string path = writePadSkin(program);
    skin::Skin skin(path, program.path().string(), ostrel::common::standardOutput(false),
                    TEST_CONSOLES);
    ASSERT_TRUE(skin.success);
    EXPECT_EQ(display::stickDeadzones(skin.consoleEntry(), display), std::vector<int>{70});
    skin.parsePacket(PACKET);
    const common::SurfacePtr frame =
        display::composeFrame(skin, skin.backgrounds.at(0), display, nullptr);
    ASSERT_TRUE(frame);
    EXPECT_EQ(skin.sticks.at(0).xvalue, 0) << "64 lies inside a deadzone of 70";
    EXPECT_EQ(support::pixel(frame.get(), 30, 20), BLUE);
    EXPECT_EQ(support::pixel(frame.get(), 40, 20), GREY);
}

// The program's own table knows nothing of the test's console: a skin of
// that type is no skin, and the name finds no console.
TEST(AddedConsole, TheProgramsOwnTableDoesNotKnowIt) {
    support::ProgramDir program;
    const skin::Skin skin(writePadSkin(program), program.path().string(),
                          ostrel::common::standardOutput(false));
    EXPECT_FALSE(skin.success);
    EXPECT_EQ(common::consoleNamed("testpad"), nullptr);
}
