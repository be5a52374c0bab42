/*
 * Turns stored settings into display settings and checks that odd values come out usable: numbers
 * are clamped to their range, text in place of a number falls back to the default, and switches
 * count as on for any non-zero value. The last test checks the setting table itself, on whose
 * defaults and ranges the others rely.
 */
#include <gtest/gtest.h>

#include <climits>
#include <set>

#include "app/snapshot.h"
#include "config/setting_table.h"

namespace ostrel::app {
namespace {

// Starts from the program defaults and changes one key, so a test result depends on that key
// alone.
config::Settings snapshotWith(const std::string& key, config::Value value) {
    config::Settings snapshot = config::programDefaults();
    snapshot.set(key, std::move(value));
    return snapshot;
}

// Hand-edited numbers reach the display only inside their settings' ranges.
TEST(Snapshot, ClampsNumbersToTheirRanges) {
    struct Case {
        const char* key;
        config::Value stored;
        int expected;
    };
    // Menu font sizes run from 10 to 30 and dead zones from 0 to 255, so 999 becomes 30 and -3
    // becomes 0. Text is not clamped but replaced by the default, 16. The values near INT_MIN and
    // LLONG_MIN show that clamping comes before any narrowing to int.
    const Case cases[] = {
        {"menu_font_size", static_cast<long long>(INT_MIN), 10},
        {"menu_font_size", 999LL, 30},
        {"menu_font_size", -5LL, 10},
        {"menu_font_size", 22LL, 22},
        {"menu_font_size", std::string("huge"), 16},
        {"gc_dz", 99999999999LL, 255},
        {"gc_dz", -3LL, 0},
        {"n64_dz", 40LL, 40},
        {"gc_c_dz", LLONG_MIN, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.key) + "=" + config::valueText(c.stored));
        const display::DisplaySettings settings =
            displaySettingsFrom(snapshotWith(c.key, c.stored), true);
        using common::Console;
        // Picks the field that the key feeds; the last branch stands for gc_c_dz, which is stick 1
        // of the GameCube, while gc_dz is stick 0.
        const int got =
            std::string(c.key) == "menu_font_size" ? settings.menu_font_size
            : std::string(c.key) == "gc_dz"        ? settings.deadzone(Console::gamecube, 0).steps
            : std::string(c.key) == "n64_dz"       ? settings.deadzone(Console::n64, 0).steps
                                                   : settings.deadzone(Console::gamecube, 1).steps;
        EXPECT_EQ(got, c.expected);
    }
}

TEST(Snapshot, SwitchesAreOnForAnyNonZeroValue) {
    using common::Console;
    EXPECT_TRUE(displaySettingsFrom(snapshotWith("gc_dz_en", 2LL), true)
                    .deadzone(Console::gamecube, 0)
                    .enabled);
    EXPECT_TRUE(displaySettingsFrom(snapshotWith("n64_dz_en", -1LL), true)
                    .deadzone(Console::n64, 0)
                    .enabled);
    EXPECT_FALSE(displaySettingsFrom(snapshotWith("show_menu", 0LL), true).show_menu);
    // An empty Settings holds no show_menu at all, so the value has to come from the table.
    EXPECT_TRUE(displaySettingsFrom(config::Settings(), true).show_menu) << "the table's default";
    EXPECT_FALSE(displaySettingsFrom(config::programDefaults(), false).show_counters);
}

// A display made without settings (tests, benchmarks) looks as a fresh
// install does.
TEST(Snapshot, TheDisplaysOwnDefaultsAreTheTables) {
    EXPECT_TRUE(displaySettingsFrom(config::programDefaults(), true) == display::DisplaySettings{});
}

TEST(SettingTable, DefaultsLieInTheirRangesAndKeysAreUnique) {
    std::set<std::string_view> keys;
    for (const config::SettingDescriptor& setting : config::settingTable()) {
        EXPECT_TRUE(keys.insert(setting.key).second) << setting.key;
        EXPECT_LE(setting.minimum, setting.default_value) << setting.key;
        EXPECT_LE(setting.default_value, setting.maximum) << setting.key;
        // Settings end up in int fields, so no maximum may exceed what an int can hold.
        EXPECT_LE(setting.maximum, INT_MAX) << setting.key;
    }
    EXPECT_EQ(config::clampedSetting(config::Settings(), "display_delay_ms"), 0);
    EXPECT_EQ(config::clampedSetting(config::Settings(), "browser_source_port"), 0);
    // 70000 lies above the highest port number, 65535, and is cut down to it.
    EXPECT_EQ(
        config::clampedSetting(snapshotWith("browser_source_port", 70000LL), "browser_source_port"),
        65535);
}

}  // namespace
}  // namespace ostrel::app
