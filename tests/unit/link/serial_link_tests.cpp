#include <gtest/gtest.h>

#include <QSerialPort>
#include <random>
#include <set>
#include <sstream>

#include "common/console.h"
#include "link/menu_capture.h"
#include "link/serial_link.h"
#include "link_fixtures.h"

namespace ostrel::link {
namespace {

using adapter_sim::Console;
using adapter_sim::ControllerState;
using adapter_sim::encodePacket;
using namespace std::string_literals;
using namespace fixtures;
using ::testing::internal::CaptureStdout;
using ::testing::internal::GetCapturedStdout;

std::vector<std::string> linesOf(const std::string& text) {
    std::vector<std::string> lines;
    std::istringstream stream(text);
    for (std::string line; std::getline(stream, line);) lines.push_back(line);
    return lines;
}

// The program's side of the cable as the display loop drives it, reading a
// test adapter on a real pseudo-terminal into a real GameCube skin.
class SerialLink : public ::testing::Test {
protected:
    void SetUp() override {
        skin = writeSkin(dir, Console::gamecube);
        ASSERT_TRUE(skin->success);
        link.device_name = dir.file("adapter");
        adapter = std::make_unique<TestAdapter>(link.device_name);
        OpenResult opened = openPort(link.device_name);
        ASSERT_TRUE(opened.port) << opened.error;
        EXPECT_EQ(opened.error, "");
        link.ser = std::move(opened.port);
    }

    void read() {
        readData(link, settings, *skin, [this] {
            draws.push_back({link.menu_data, link.dont_draw_menu});
        });
        bytes_read += static_cast<std::size_t>(link.dont_draw_menu);
    }

    // Sends `bytes` and reads frames until all of them have arrived.
    void deliver(std::string_view bytes) {
        adapter->send(bytes);
        const std::size_t target = bytes_read + bytes.size();
        ASSERT_TRUE(pollUntil([this] { read(); }, [&] { return bytes_read >= target; }));
        EXPECT_EQ(bytes_read, target);
    }

    // deliver() with debug output on; returns what the link printed.
    std::string deliverPrinting(std::string_view bytes) {
        common::setDebugEnabled(true);
        CaptureStdout();
        deliver(bytes);
        const std::string printed = GetCapturedStdout();
        common::setDebugEnabled(false);
        return printed;
    }

    static std::string gamecube(ControllerState state) {
        return encodePacket(Console::gamecube, state);
    }

    struct Draw {
        std::string menu_data;
        int dont_draw_menu;
    };

    ProgramDir dir;
    std::unique_ptr<skin::Skin> skin;
    std::unique_ptr<TestAdapter> adapter;
    LinkState link;
    LinkSettings settings;
    std::vector<Draw> draws;
    std::size_t bytes_read = 0;
};

TEST_F(SerialLink, ControllerPacketsReachTheSkin) {
    deliver("\n" +
            gamecube({.pressed = {"a", "left"},
                      .stick_x = -40,
                      .stick_y = 127,
                      .cstick_x = 5,
                      .trig_l = 200}) +
            "\n");
    EXPECT_TRUE(link.got_new_packet);
    EXPECT_FALSE(link.show_menu);
    EXPECT_EQ(pressedButtons(*skin), (std::vector<std::string>{"a", "left"}));
    EXPECT_EQ(skin->sticks[0].xvalue, -40);
    EXPECT_EQ(skin->sticks[0].yvalue, 127);
    EXPECT_EQ(skin->sticks[1].xvalue, 5);
    EXPECT_EQ(skin->analogs[0].value, 200);
    EXPECT_TRUE(skin->rangebuttons[0].pressed());
    EXPECT_EQ(link.data_buffer, "\n");
}

TEST_F(SerialLink, TheFirstPacketAfterOpeningIsNeverUsed) {
    deliver(gamecube({.pressed = {"a"}}) + "\n");
    EXPECT_FALSE(link.got_new_packet);
    EXPECT_EQ(pressedButtons(*skin), std::vector<std::string>{});
    EXPECT_EQ(link.data_buffer, gamecube({.pressed = {"a"}}) + "\n");
}

TEST_F(SerialLink, UsesOnlyTheNewestOfSeveralPackets) {
    const std::string printed =
        deliverPrinting("\n" + gamecube({.pressed = {"a"}}) + "\n" + gamecube({.pressed = {"b"}}) +
                        "\n" + gamecube({.pressed = {"x"}}) + "\n");
    EXPECT_EQ(pressedButtons(*skin), std::vector<std::string>{"x"});
    EXPECT_EQ(linesOf(printed).size(), 1u) << printed;
}

TEST_F(SerialLink, APartialPacketWaitsForItsLineFeed) {
    const std::string packet = gamecube({.pressed = {"start"}});
    deliver("\n" + packet.substr(0, 20));
    EXPECT_FALSE(link.got_new_packet);
    deliver(packet.substr(20) + "\n");
    EXPECT_TRUE(link.got_new_packet);
    EXPECT_EQ(pressedButtons(*skin), std::vector<std::string>{"start"});
}

TEST_F(SerialLink, MenuLinesShowTheMenuUntilTheNextControllerPacket) {
    deliver("\n" + gamecube({.pressed = {"a"}}) + "\n");
    link.got_new_packet = false;
    deliver("Adapter menu\r\n");
    EXPECT_TRUE(link.show_menu);
    EXPECT_FALSE(link.got_new_packet);
    EXPECT_EQ(pressedButtons(*skin), std::vector<std::string>{"a"});

    // An empty packet is a controller packet too; no console takes it.
    const std::string printed = deliverPrinting("\n");
    EXPECT_FALSE(link.show_menu);
    EXPECT_TRUE(link.got_new_packet);
    EXPECT_EQ(printed, "\n");
    EXPECT_EQ(pressedButtons(*skin), std::vector<std::string>{"a"});
}

TEST_F(SerialLink, WithTheOverlayOffMenuLinesGoToTheSkin) {
    settings.show_menu = false;
    const std::string printed = deliverPrinting("\nM\xff\n");
    EXPECT_FALSE(link.show_menu);
    EXPECT_TRUE(link.got_new_packet);
    EXPECT_EQ(printed, "[77][255]\n");
}

TEST_F(SerialLink, EmptiesTheBufferOnlyPastItsLimit) {
    deliver(std::string(MAX_BUFFER_SIZE, 'x'));
    EXPECT_EQ(link.data_buffer.size(), MAX_BUFFER_SIZE);
    deliver("x");
    EXPECT_EQ(link.data_buffer, "");
    deliver("\nA\n");
    EXPECT_TRUE(link.show_menu);
}

TEST_F(SerialLink, DrawsACompletedMenuScreenAtOnce) {
    const std::string framing(MENU_FRAMING);
    deliver(framing + "Setup\r\n> Exit\r\n");
    const std::string chunk = framing + "Next";
    deliver(chunk);
    ASSERT_EQ(draws.size(), 2u);
    EXPECT_EQ(draws[1].menu_data, "Setup\r\n> Exit\r\n");
    EXPECT_EQ(draws[1].dont_draw_menu, 0);
    EXPECT_EQ(link.menu_data, "Next");
    EXPECT_EQ(link.dont_draw_menu, static_cast<int>(chunk.size()));
    read();
    EXPECT_EQ(link.dont_draw_menu, 0);
}

TEST_F(SerialLink, ReconnectsAfterTheAdapterIsUnpluggedAndBack) {
    deliver("\n" + gamecube({.pressed = {"a"}}) + "\npartial");
    CaptureStdout();
    adapter->unplug();
    ASSERT_TRUE(pollUntil([this] { read(); }, [this] { return !link.ser; }));
    EXPECT_EQ(link.data_buffer, "");
    EXPECT_EQ(GetCapturedStdout(), "");

    // While it is gone every frame tries once and says why it failed.
    CaptureStdout();
    for (int frame = 0; frame < 3; ++frame) read();
    EXPECT_EQ(linesOf(GetCapturedStdout()),
              std::vector<std::string>(3, "No such file or directory"));
    EXPECT_FALSE(link.ser);

    adapter->plug();
    CaptureStdout();
    read();
    EXPECT_EQ(GetCapturedStdout(), "");
    ASSERT_TRUE(link.ser);
    EXPECT_TRUE(link.ser->isOpen());
    link.got_new_packet = false;
    deliver("\n" + gamecube({.pressed = {"b"}}) + "\n");
    EXPECT_TRUE(link.got_new_packet);
    EXPECT_EQ(pressedButtons(*skin), std::vector<std::string>{"b"});
}

// Whatever arrives, in whatever pieces, only the buffer limits decide what is
// kept. Framing sequences, LFs and bit characters are made common on purpose.
TEST_F(SerialLink, AnyBytesInAnyPiecesKeepTheBuffersBounded) {
    std::mt19937 random(20240611);
    const std::string alphabet = std::string(MENU_FRAMING) + "\n\n1\0\r>"s;
    std::size_t largest_buffer = 0;
    for (int piece = 0; piece < 120; ++piece) {
        std::string bytes(std::uniform_int_distribution<std::size_t>(1, 6000)(random), '\0');
        const bool no_line_feeds = piece % 10 == 0;
        for (char& byte : bytes) {
            byte = random() % 2 ? alphabet[random() % alphabet.size()]
                                : static_cast<char>(random() % 256);
            if (no_line_feeds && byte == '\n') byte = 'x';
        }
        deliver(bytes);
        ASSERT_LE(link.data_buffer.size(), MAX_BUFFER_SIZE);
        ASSERT_LE(link.menu_buffer.size(), MENU_BUFFER_LIMIT);
        largest_buffer = std::max(largest_buffer, link.data_buffer.size());
    }
    EXPECT_TRUE(link.ser);
    EXPECT_GT(largest_buffer, MAX_BUFFER_SIZE / 2);
}

TEST(SerialLinkOpen, ReportsTheLibrarysErrorText) {
    TempDir dir;
    const OpenResult missing = openPort(dir.file("nothing"));
    EXPECT_FALSE(missing.port);
    EXPECT_EQ(missing.error, "No such file or directory");

    std::ofstream(dir.file("plain")) << "not a terminal";
    const OpenResult plain = openPort(dir.file("plain"));
    EXPECT_FALSE(plain.port);
    EXPECT_NE(plain.error, "");
}

// The library would look for a bare name below /dev.
TEST(SerialLinkOpen, TakesARelativePathFromTheWorkingDirectory) {
    TempDir dir;
    TestAdapter adapter(dir.file("adapter"));
    const fs::path previous = fs::current_path();
    fs::current_path(dir.path());
    OpenResult opened = openPort("adapter");
    fs::current_path(previous);
    EXPECT_TRUE(opened.port) << opened.error;
}

// The simulator and the skin must agree on every bit of every console.
TEST(SimulatedPackets, DecodeToTheStateTheyWereMadeFrom) {
    ProgramDir dir;
    for (const Console console : {Console::nes, Console::snes, Console::n64, Console::gamecube}) {
        const auto skin = writeSkin(dir, console);
        ASSERT_TRUE(skin->success);
        for (const std::string_view name : adapter_sim::buttonNames(console)) {
            skin->parsePacket(encodePacket(console, {.pressed = {std::string(name)}}));
            EXPECT_EQ(pressedButtons(*skin), std::vector<std::string>{std::string(name)});
        }
        if (console != Console::n64 && console != Console::gamecube) continue;
        for (const int value : {-128, -1, 0, 57, 127}) {
            skin->parsePacket(encodePacket(console, {.stick_x = value,
                                                     .stick_y = -value / 2,
                                                     .cstick_x = value / 3,
                                                     .cstick_y = value,
                                                     .trig_l = value + 128,
                                                     .trig_r = 255}));
            EXPECT_EQ(skin->sticks[0].xvalue, value);
            EXPECT_EQ(skin->sticks[0].yvalue, -value / 2);
            if (console != Console::gamecube) continue;
            EXPECT_EQ(skin->sticks[1].xvalue, value / 3);
            EXPECT_EQ(skin->sticks[1].yvalue, value);
            EXPECT_EQ(skin->analogs[0].value, value + 128);
            EXPECT_EQ(skin->analogs[1].value, 255);
        }
    }
}

}  // namespace
}  // namespace ostrel::link
