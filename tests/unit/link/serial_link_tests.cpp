/*
 * Runs the link's reading side against a real pseudo-terminal: bytes sent by a TestAdapter come
 * back through SerialSource and LinkInput as packets, menu screens and connection events. The
 * SerialLink fixture collects these over many reads, so a test can send, wait with deliver and
 * then look at the sums. Its clock is a number moved on by read, which makes reopen intervals
 * exact and quick to pass, though the bytes still take real time to arrive. The tests without the
 * fixture cover openPort alone and the match between the simulator's packets and the skin's
 * parser.
 */
#include <gtest/gtest.h>

#include <QSerialPort>
#include <random>
#include <set>
#include <sstream>

#include "common/console.h"
#include "link/link_input.h"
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

// The program's side of the cable as the frame loop drives it: a test
// adapter on a real pseudo-terminal, read through the link's input with the
// test's own clock.
class SerialLink : public ::testing::Test {
protected:
    // The adapter must be plugged in before openPort, since plugging creates the link that
    // device_name points to. The input starts at time 0, the first value of now_us.
    void SetUp() override {
        link.device_name = dir.file("adapter");
        adapter = std::make_unique<TestAdapter>(link.device_name);
        auto opened = openPort(link.device_name);
        ASSERT_TRUE(opened.value) << opened.error;
        EXPECT_EQ(opened.error, "");
        link.ser = std::move(opened.value);
        input.emplace(source, settings, 0);
    }

    // One wake of the loop, a millisecond after the previous one.
    LinkRead read() {
        // The clock moves before the read, so after a call now_us is still the time that read was
        // given.
        now_us += 1000;
        LinkRead got = input->read(now_us);
        bytes_read += got.bytes;
        for (const ControllerPacket& packet : got.packets) packets.push_back(packet.bits);
        if (got.completed_screen) screens.push_back(*got.completed_screen);
        for (const ConnectionEvent& event : got.events) events.push_back(event);
        return got;
    }

    // Sends `bytes` and reads until all of them have arrived.
    void deliver(std::string_view bytes) {
        adapter->send(bytes);
        // The terminal may hand the bytes over in several reads, so the wait goes by their sum;
        // getting more than the target fails too.
        const std::size_t target = bytes_read + bytes.size();
        ASSERT_TRUE(pollUntil([this] { read(); }, [&] { return bytes_read >= target; }));
        EXPECT_EQ(bytes_read, target);
    }

    static std::string gamecube(ControllerState state) {
        return encodePacket(Console::gamecube, state);
    }

    std::vector<ConnectionEvent::Kind> eventKinds() const {
        std::vector<ConnectionEvent::Kind> kinds;
        for (const ConnectionEvent& event : events) kinds.push_back(event.kind);
        return kinds;
    }

    ProgramDir dir;
    std::unique_ptr<TestAdapter> adapter;
    LinkState link;
    LinkSettings settings;
    // Refers to link, which must therefore be declared before it; SetUp and the reads change
    // link.ser afterwards.
    SerialSource source{link};
    std::optional<LinkInput> input;
    Micros now_us = 0;
    std::size_t bytes_read = 0;
    std::vector<std::string> packets;
    std::vector<std::string> screens;
    std::vector<ConnectionEvent> events;
};

TEST_F(SerialLink, ControllerPacketsArriveStampedWithTheReadsTime) {
    const std::string packet = gamecube({.pressed = {"a", "left"}, .stick_x = -40});
    adapter->send("\n" + packet + "\n");
    LinkRead got;
    // Polling stops at the read that brought the packet, so now_us is still that read's time.
    ASSERT_TRUE(pollUntil([&] { got = read(); }, [&] { return !got.packets.empty(); }));
    ASSERT_EQ(got.packets.size(), 1u);
    EXPECT_EQ(got.packets[0].bits, packet);
    EXPECT_EQ(got.packets[0].arrival_us, now_us);
    EXPECT_FALSE(input->stream().show_menu);
    EXPECT_EQ(input->stream().data_buffer, "\n");
}

TEST_F(SerialLink, TheFirstPacketAfterOpeningIsNeverUsed) {
    // With no line feed before it, the packet could be the tail of a cut one; its bytes stay
    // buffered but are not handed on.
    deliver(gamecube({.pressed = {"a"}}) + "\n");
    EXPECT_EQ(packets, std::vector<std::string>{});
    EXPECT_EQ(input->stream().data_buffer, gamecube({.pressed = {"a"}}) + "\n");
}

TEST_F(SerialLink, EveryPacketOfAReadArrivesInOrder) {
    const std::vector<std::string> sent = {
        gamecube({.pressed = {"a"}}), gamecube({.pressed = {"b"}}), gamecube({.pressed = {"x"}})};
    deliver("\n" + sent[0] + "\n" + sent[1] + "\n" + sent[2] + "\n");
    EXPECT_EQ(packets, sent);
}

TEST_F(SerialLink, APartialPacketWaitsForItsLineFeed) {
    const std::string packet = gamecube({.pressed = {"start"}});
    deliver("\n" + packet.substr(0, 20));
    EXPECT_TRUE(packets.empty());
    deliver(packet.substr(20) + "\n");
    EXPECT_EQ(packets, std::vector<std::string>{packet});
}

TEST_F(SerialLink, TheNewestLineDecidesWhetherTheMenuShows) {
    const std::string a = gamecube({.pressed = {"a"}});
    deliver("\n" + a + "\nAdapter menu\r\n");
    EXPECT_TRUE(input->stream().show_menu);
    EXPECT_EQ(packets, std::vector<std::string>{a}) << "menu lines are no controller packets";

    // An empty packet is a controller packet too; no console takes it.
    deliver("\n");
    // The lone line feed ends an empty line right after the menu line. This newest line counts as
    // a packet, so the menu goes away.
    EXPECT_FALSE(input->stream().show_menu);
    EXPECT_EQ(packets, (std::vector<std::string>{a, ""}));
}

TEST_F(SerialLink, WithTheOverlayOffMenuLinesAreControllerPackets) {
    settings.show_menu = false;
    // The input is built anew so that it starts with the changed setting.
    input.emplace(source, settings, 0);
    deliver("\nM\xff\n");
    EXPECT_FALSE(input->stream().show_menu);
    EXPECT_EQ(packets, std::vector<std::string>{"M\xff"});
}

TEST_F(SerialLink, EmptiesTheBufferOnlyPastItsLimit) {
    deliver(std::string(MAX_BUFFER_SIZE, 'x'));
    EXPECT_EQ(input->stream().data_buffer.size(), MAX_BUFFER_SIZE);
    // One byte past the limit drops the whole buffer, not just the excess; a later line feed then
    // starts lines afresh.
    deliver("x");
    EXPECT_EQ(input->stream().data_buffer, "");
    deliver("\nA\n");
    EXPECT_TRUE(input->stream().show_menu);
}

TEST_F(SerialLink, HandsOnACompletedMenuScreen) {
    const std::string framing(MENU_FRAMING);
    deliver(framing + "Setup\r\n> Exit\r\n");
    // This framing completes the Setup screen. The one before completed the empty text in front of
    // it, and Next still waits for a framing of its own.
    deliver(framing + "Next");
    EXPECT_EQ(screens, (std::vector<std::string>{"", "Setup\r\n> Exit\r\n"}));
    EXPECT_EQ(input->stream().menu.menu_data, "Next");
}

TEST_F(SerialLink, ReportsTheUnplugAndReopensOncePerIntervalUntilBack) {
    deliver("\n" + gamecube({.pressed = {"a"}}) + "\npartial");
    CaptureStdout();
    adapter->unplug();
    ASSERT_TRUE(pollUntil([this] { read(); }, [this] { return !link.ser; }));
    EXPECT_EQ(eventKinds(), std::vector{ConnectionEvent::Kind::Lost});
    EXPECT_NE(events[0].error, "");
    EXPECT_EQ(source.descriptor(), -1);

    // Reopening is tried once an interval, not at every wake.
    events.clear();
    // The last read is the one that lost the port, so the first retry is measured from the loss.
    const Micros lost_at = now_us;
    while (events.size() < 3) read();
    EXPECT_EQ(eventKinds(),
              std::vector<ConnectionEvent::Kind>(3, ConnectionEvent::Kind::OpenFailed));
    EXPECT_EQ(events[0].error, "No such file or directory");
    Micros previous_us = lost_at;
    for (const ConnectionEvent& event : events) {
        // A retry falls on the first read at or after the interval's end, so with reads 1000 us
        // apart it is late by less than 1000.
        EXPECT_GE(event.at_us - previous_us, REOPEN_INTERVAL_US);
        EXPECT_LT(event.at_us - previous_us, REOPEN_INTERVAL_US + 1000) << "reads are 1 ms apart";
        previous_us = event.at_us;
    }
    EXPECT_EQ(input->wakeAt(), events.back().at_us + REOPEN_INTERVAL_US);

    adapter->plug();
    events.clear();
    // Skips the wait: the next read is then past the retry time that wakeAt gave, and that one
    // read must be enough.
    now_us += REOPEN_INTERVAL_US;
    read();
    EXPECT_EQ(eventKinds(), std::vector{ConnectionEvent::Kind::Reopened});
    ASSERT_TRUE(link.ser);
    EXPECT_GE(source.descriptor(), 0);
    EXPECT_EQ(GetCapturedStdout(), "") << "the link itself prints nothing";

    // What was buffered before the unplug is no part of the new stream.
    const std::string b = gamecube({.pressed = {"b"}});
    packets.clear();
    // The first packet has no line feed before it in the new stream and only supplies the one that
    // opens the second, so one comes out of two.
    deliver(b + "\n" + b + "\n");
    EXPECT_EQ(packets, (std::vector<std::string>{b}));
}

// Whatever arrives, in whatever pieces, only the buffer limits decide what is
// kept. Framing sequences, LFs and bit characters are made common on purpose.
TEST_F(SerialLink, AnyBytesInAnyPiecesKeepTheBuffersBounded) {
    // The fixed seed makes a failure repeatable.
    std::mt19937 random(20240611);
    const std::string alphabet = std::string(MENU_FRAMING) + "\n\n1\0\r>"s;
    std::size_t largest_buffer = 0;
    for (int piece = 0; piece < 120; ++piece) {
        std::string bytes(std::uniform_int_distribution<std::size_t>(1, 6000)(random), '\0');
        // Every tenth piece, starting with the first, has no line feed, which gives the data
        // buffer the chance to grow.
        const bool no_line_feeds = piece % 10 == 0;
        for (char& byte : bytes) {
            byte = random() % 2 ? alphabet[random() % alphabet.size()]
                                : static_cast<char>(random() % 256);
            if (no_line_feeds && byte == '\n') byte = 'x';
        }
        deliver(bytes);
        ASSERT_LE(input->stream().data_buffer.size(), MAX_BUFFER_SIZE);
        ASSERT_LE(input->stream().menu.menu_buffer.size(), MENU_BUFFER_LIMIT);
        largest_buffer = std::max(largest_buffer, input->stream().data_buffer.size());
    }
    EXPECT_TRUE(link.ser);
    // Without this check the limits above could hold merely because the buffer never got large.
    EXPECT_GT(largest_buffer, MAX_BUFFER_SIZE / 2);
}

TEST(SerialLinkOpen, ReportsTheLibrarysErrorText) {
    TempDir dir;
    const auto missing = openPort(dir.file("nothing"));
    EXPECT_FALSE(missing.value);
    EXPECT_EQ(missing.error, "No such file or directory");

    std::ofstream(dir.file("plain")) << "not a terminal";
    const auto plain = openPort(dir.file("plain"));
    EXPECT_FALSE(plain.value);
    EXPECT_NE(plain.error, "");
}

// The library would look for a bare name below /dev.
TEST(SerialLinkOpen, TakesARelativePathFromTheWorkingDirectory) {
    TempDir dir;
    TestAdapter adapter(dir.file("adapter"));
    const fs::path previous = fs::current_path();
    // The working directory belongs to the whole process, so it is put back before the check and
    // before the TempDir goes away.
    fs::current_path(dir.path());
    auto opened = openPort("adapter");
    fs::current_path(previous);
    EXPECT_TRUE(opened.value) << opened.error;
}

// The simulator and the skin must agree on every bit of every console.
TEST(SimulatedPackets, DecodeToTheStateTheyWereMadeFrom) {
    ProgramDir dir;
    for (const Console console : {Console::nes, Console::snes, Console::n64, Console::gamecube}) {
        const auto skin = writeSkin(dir, console);
        ASSERT_TRUE(skin->success);
        for (const std::string_view name : adapter_sim::buttonNames(console)) {
            // One skin takes the packets in turn, so each packet must also release the button
            // pressed by the one before.
            skin->parsePacket(encodePacket(console, {.pressed = {std::string(name)}}));
            EXPECT_EQ(pressedButtons(*skin), std::vector<std::string>{std::string(name)});
        }
        if (console != Console::n64 && console != Console::gamecube) continue;
        // The fields get different values so that swapped ones would show: 57 gives a stick_y of
        // -28, a cstick_x of 19 and a trig_l of 185, while -128 brings trig_l down to 0.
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
