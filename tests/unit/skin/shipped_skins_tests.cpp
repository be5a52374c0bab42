// The skins that ship with the program: each loads without a warning, offers
// at least two backgrounds, and every control its console sends moves some
// element, so a newcomer sees every press.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <set>
#include <string>

#include "skin/controls.h"
#include "skin/discovery.h"

using namespace ostrel::skin;

namespace {

std::set<std::string> consoles(const std::vector<std::unique_ptr<Skin>>& skins) {
    std::set<std::string> types;
    for (const auto& skin : skins) types.insert(skin->type);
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
    ::testing::internal::CaptureStdout();
    const auto skins = discoverSkins(std::getenv("OSTREL_SOURCE_DIR"));
    EXPECT_EQ(::testing::internal::GetCapturedStdout(), "");
    EXPECT_EQ(consoles(skins), (std::set<std::string>{"nes", "snes", "n64", "gamecube"}));
    for (const auto& skin : skins) {
        EXPECT_GE(skin->backgrounds.size(), 2u) << skin->name;
        EXPECT_TRUE(skin->hasCounters()) << skin->name;
    }
}

TEST(ShippedSkins, EveryControlTheConsoleSendsMovesAnElement) {
    const auto skins = discoverSkins(std::getenv("OSTREL_SOURCE_DIR"));
    for (const auto& skin : skins) {
        for (const ButtonBit& bit : buttonBits(skin->type)) {
            EXPECT_TRUE(someElementNamed(skin->buttons, bit.name)) << skin->name << ": " << bit.name;
        }
        for (const std::string_view axis : stickAxes(skin->type)) {
            EXPECT_TRUE(someStickOn(*skin, axis)) << skin->name << ": " << axis;
        }
        for (const std::string_view trigger : triggers(skin->type)) {
            EXPECT_TRUE(someElementNamed(skin->analogs, trigger)) << skin->name << ": " << trigger;
            EXPECT_TRUE(someElementNamed(skin->rangebuttons, trigger))
                << skin->name << ": " << trigger;
        }
    }
}
