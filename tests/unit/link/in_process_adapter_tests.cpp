#include <gtest/gtest.h>

#include <set>

#include "common/game_console/game_console.h"
#include "link/in_process_adapter.h"
#include "link/link_input.h"

namespace ostrel::link {
namespace {

constexpr Micros START_US = 5'000'000;

// Woken only when it asks to be, each simulated adapter sends one whole
// packet of its console per poll, sixty a second, and presses its buttons in
// turn, as the adapter simulator does on a pseudo-terminal.
TEST(InProcessAdapter, EachConsoleSendsItsPacketsAtThePollRateWakingOnlyWhenDue) {
    for (const common::ConsoleInfo& info : common::consoles()) {
        SCOPED_TRACE(std::string(info.name));
        InProcessAdapter adapter(info.console, START_US);
        LinkInput input(adapter, LinkSettings{}, 0);
        std::size_t packets = 0;
        std::set<std::string> distinct;
        Micros now_us = START_US;
        while (now_us < START_US + 2'000'000) {
            const LinkRead read = input.read(now_us);
            for (const ControllerPacket& packet : read.packets) {
                EXPECT_EQ(packet.bits.size(), info.packet_length);
                EXPECT_EQ(packet.arrival_us, now_us);
                distinct.insert(packet.bits);
            }
            packets += read.packets.size();
            const std::optional<Micros> wake = input.wakeAt();
            ASSERT_TRUE(wake);
            ASSERT_GT(*wake, now_us);
            ASSERT_LE(*wake - now_us, 1'000'000 / 60 + 1);
            now_us = *wake;
        }
        // The framing holds the last packet until the next one starts.
        EXPECT_NEAR(static_cast<double>(packets), 120.0, 2.0);
        EXPECT_GT(distinct.size(), 4u);
        EXPECT_TRUE(adapter.connected());
        EXPECT_EQ(adapter.descriptor(), -1);
    }
}

TEST(InProcessAdapter, IsListedAndFoundAgainByItsConsolesLabel) {
    const std::pair<common::Console, std::string> names[] = {
        {common::Console::nes, "Simulated NES adapter"},
        {common::Console::snes, "Simulated SNES adapter"},
        {common::Console::n64, "Simulated N64 adapter"},
        {common::Console::gamecube, "Simulated GameCube adapter"},
    };
    for (const auto& [console, name] : names) {
        EXPECT_EQ(simulatedAdapterName(console), name);
        EXPECT_EQ(simulatedAdapterNamed(name), console);
    }
    EXPECT_EQ(simulatedAdapterNamed("COM3"), std::nullopt);
    EXPECT_EQ(simulatedAdapterNamed("simulated nes adapter"), std::nullopt);
}

}  // namespace
}  // namespace ostrel::link
