// The skins that ship with the program: each loads without a warning, offers
// at least two backgrounds, and every control its console sends moves some
// element, so a newcomer sees every press.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <set>
#include <string>

#include "common/game_console.h"
#include "skin/discovery.h"
#include "support/recorded_output.h"

using namespace ostrel::skin;
using ostrel::common::Console;

namespace {

std::set<Console> consoles(const std::vector<std::unique_ptr<Skin>>& skins) {
    std::set<Console> types;
    for (const auto& skin : skins) types.insert(skin->console);
    return types;
}

template <class Elements>
bool someElementNamed(const Elements& elements, std::string_view name) {
    return std::any_of(elements.begin(), elements.end(),
                       [&](const auto& element) { return element.name == name; });
}

bool someStickOn(const Skin& skin, std::string_view axis) {
    return std::any_of(skin.sticks.begin(), skin.sticks.end(), [&](const Stick& stick) {
        return stick.xname == axis || stick.yname == axis;
    });
}

}  // namespace

TEST(ShippedSkins, LoadWithoutWarningsForEveryConsole) {
    const ostrel::testing::RecordedOutput printed;
    const auto skins = discoverSkins(std::getenv("OSTREL_SOURCE_DIR"), printed.output());
    EXPECT_EQ(printed.text(), "");
    EXPECT_EQ(consoles(skins),
              (std::set<Console>{Console::nes, Console::snes, Console::n64, Console::gamecube}));
    for (const auto& skin : skins) {
        EXPECT_GE(skin->backgrounds.size(), 2u) << skin->name;
        EXPECT_TRUE(skin->hasCounters()) << skin->name;
    }
}

TEST(ShippedSkins, EveryControlTheConsoleSendsMovesAnElement) {
    const ostrel::testing::RecordedOutput printed;
    const auto skins = discoverSkins(std::getenv("OSTREL_SOURCE_DIR"), printed.output());
    for (const auto& skin : skins) {
        const ostrel::common::ConsoleInfo& info = ostrel::common::consoleInfo(skin->console);
        for (const auto& bit : info.buttons) {
            EXPECT_TRUE(someElementNamed(skin->buttons, bit.name)) << skin->name << ": " << bit.name;
        }
        for (const auto& stick : info.sticks) {
            for (const std::string_view axis : {stick.x.name, stick.y.name}) {
                EXPECT_TRUE(someStickOn(*skin, axis)) << skin->name << ": " << axis;
            }
        }
        for (const auto& byte : info.triggers) {
            const std::string_view trigger = byte.name;
            EXPECT_TRUE(someElementNamed(skin->analogs, trigger)) << skin->name << ": " << trigger;
            EXPECT_TRUE(someElementNamed(skin->rangebuttons, trigger))
                << skin->name << ": " << trigger;
        }
    }
}
