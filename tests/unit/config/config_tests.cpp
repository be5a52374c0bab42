/*
 * Runs Config against real files in temporary folders and pins down what it loads, converts and
 * saves. Most tests create a ConfigFile, write raw bytes into it, act through file.cfg and then
 * compare the loaded Value or the exact file content. Config is built before those bytes are
 * written, so its loads have to read the file as it is at the call. Keys in the setting table load
 * as numbers, while other keys are carried as text behind them. The ConfigSurvives tests cover
 * what must outlast a save: odd bytes, number spellings, damaged files and leftover temporary
 * files.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>

#include "config/config.h"
#include "config/setting_table.h"
#include "support/temp_dir.h"
#include "unit/config/config_file.h"

using namespace ostrel::config;
using ostrel::testing::ConfigFile;
using ostrel::testing::DEFAULT_LINES;
using ostrel::testing::defaultSettingsText;
using ostrel::testing::readFile;
using ostrel::testing::TempDir;

TEST(Config, WithoutAFileGivesTheTablesDefaultsInOrder) {
    ConfigFile file;
    const Settings settings = file.cfg.loadAll();
    std::string keys;
    // Joining the entries in their own order lets one string comparison check keys, values and
    // order together.
    for (const auto& [key, value] : settings.entries()) keys += key + "=" + valueText(value) + "\n";
    EXPECT_EQ(keys, DEFAULT_LINES);
    // "port" is not in the table, so its absence reads as empty text, while the typed key falls
    // back to its number.
    EXPECT_EQ(file.cfg.load("port"), Value(std::string()));
    EXPECT_EQ(file.cfg.load("gc_dz"), Value(10LL));
}

// One file text and what a single key must load as. The name becomes the end of the test's name,
// so it must be unique and hold only letters and digits.
struct LoadCase {
    const char* name;
    const char* file;
    const char* key;
    // The type counts as well as the content: a typed key expects a long long, a carried key a
    // std::string.
    Value expected;
};

class ConfigLoad : public ::testing::TestWithParam<LoadCase> {};

TEST_P(ConfigLoad, ReadsTheValueTheFileGives) {
    ConfigFile file;
    file.write(GetParam().file);
    EXPECT_EQ(file.cfg.load(GetParam().key), GetParam().expected) << GetParam().file;
}

// A key ends exactly at the first "=", so "gc_dz =5" sets a key with a trailing blank and leaves
// gc_dz at 10, and "port=a=b" gives "a=b". An invalid typed line is skipped and does not reset the
// key: after "gc_dz=5" then "gc_dz=abc" the value is still 5.
INSTANTIATE_TEST_SUITE_P(
    Lines, ConfigLoad,
    ::testing::Values(LoadCase{"NotANumberKeepsDefault", "gc_dz=abc\n", "gc_dz", 10LL},
                      LoadCase{"NotANumberKeepsEarlierValue", "gc_dz=5\ngc_dz=abc\n", "gc_dz", 5LL},
                      LoadCase{"BlanksAroundTypedValue", "gc_dz=  7  \n", "gc_dz", 7LL},
                      LoadCase{"BlanksStayInUntypedValue", "port=  /dev/ttyUSB0\n", "port",
                               std::string("  /dev/ttyUSB0")},
                      LoadCase{"BlankBeforeEqualsIsAnotherKey", "gc_dz =5\n", "gc_dz", 10LL},
                      LoadCase{"BlankBeforeEqualsKeyIsCarried", "gc_dz =5\n", "gc_dz ",
                               std::string("5")},
                      LoadCase{"LaterValidLineWins", "gc_dz=3\ngc_dz=4\n", "gc_dz", 4LL},
                      LoadCase{"ValueHoldsEquals", "port=a=b\n", "port", std::string("a=b")},
                      LoadCase{"EmptyTypedKeepsDefault", "gc_dz=\n", "gc_dz", 10LL},
                      LoadCase{"EmptyUntypedIsEmpty", "port=\n", "port", std::string()},
                      LoadCase{"NegativeAccepted", "gc_dz=-5\n", "gc_dz", -5LL},
                      LoadCase{"SignedPlusAccepted", "gc_dz=+6\n", "gc_dz", 6LL},
                      LoadCase{"VeryLargeAccepted", "gc_dz=99999999999\n", "gc_dz", 99999999999LL},
                      LoadCase{"DecimalRefused", "gc_dz=1.5\n", "gc_dz", 10LL},
                      LoadCase{"KeysAreCaseSensitive", "GC_DZ=3\n", "gc_dz", 10LL},
                      LoadCase{"CrLfLineEnds", "gc_dz=3\r\nn64_dz=4\r\n", "n64_dz", 4LL},
                      LoadCase{"CrLineEnds", "gc_dz=3\rn64_dz=4\r", "n64_dz", 4LL},
                      LoadCase{"LastLineWithoutLineEnd", "gc_dz=3", "gc_dz", 3LL},
                      LoadCase{"NotUtf8IsReadAsBytes", "gc_dz=3\nport=\xff\xfe\n", "port",
                               std::string("\xff\xfe")}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(Config, DuplicateKeyKeepsThePositionOfItsFirstLine) {
    ConfigFile file;
    file.write("zeta=1\nalpha=2\nzeta=3\n");
    const Settings settings = file.cfg.loadAll();
    // Untyped keys follow the table's entries, so the table's size is the index of the first one.
    const std::size_t typed = settingTable().size();
    // Has to stop the test on failure, because the checks below index up to the last entry.
    ASSERT_EQ(settings.size(), typed + 2);
    EXPECT_EQ(settings.entries()[typed].first, "zeta");
    EXPECT_EQ(settings.entries()[typed].second, Value(std::string("3")));
    EXPECT_EQ(settings.entries()[typed + 1].first, "alpha");
}

TEST(Config, SaveWritesDefaultsThenOldKeysThenNewKeysAndDropsJunk) {
    ConfigFile file;
    // Holds one of each: a line without "=", an untyped value with leading blanks, a key ending in
    // a blank, an empty line, a valid typed value and an invalid one.
    file.write("junk line\nport=  /dev/ttyACM0\ngc_dz =5\n\nshow_counters=0\ngc_dz=abc\n");
    // Only two keys are handed over. The save merges them into what the file holds, so
    // show_counters keeps its 0 and port is not lost.
    Settings values;
    values.set("type", std::string("GameCube"));
    values.set("gc_dz", 12LL);
    ASSERT_TRUE(file.cfg.saveAll(values).ok());
    // gc_dz takes the new 12 in its table position, the old untyped keys keep their file order,
    // and "type", which the file did not have, comes last. The junk and empty lines are gone, and
    // port has lost its leading blanks.
    EXPECT_EQ(file.content(), defaultSettingsText({{"gc_dz", 12LL}, {"show_counters", 0LL}}) +
                                  "port=/dev/ttyACM0\ngc_dz =5\ntype=GameCube\n");
}

TEST(Config, SaveOfOneKeyLeavesTheOthersInPlace) {
    ConfigFile file;
    file.write("skin=Blue\nport=/dev/ttyUSB0\n");
    ASSERT_TRUE(file.cfg.save("skin", std::string("Red")).ok());
    // The typed defaults are written out in front although the file had none of them, and skin
    // stays ahead of port with its new value.
    EXPECT_EQ(file.content(), std::string(DEFAULT_LINES) + "skin=Red\nport=/dev/ttyUSB0\n");
}

TEST(Config, SavedTextValuesAreStripped) {
    ConfigFile file;
    ASSERT_TRUE(file.cfg.save("background", std::string("  Chroma key \t")).ok());
    // Loading keeps the blanks of an untyped value, so they must have been removed by the save.
    // The blank inside the text stays.
    EXPECT_EQ(file.cfg.load("background"), Value(std::string("Chroma key")));
}

TEST(Config, SaveIntoAMissingDirectoryFailsWithAnError) {
    TempDir dir;
    // The folder "gone" is never created, and the save must report that instead of making it.
    Config cfg(dir.file("gone/config.txt"), programDefaults());
    EXPECT_FALSE(cfg.save("skin", std::string("x")).ok());
    // A file that cannot be found still loads as the defaults, even after the failed save.
    EXPECT_EQ(cfg.load("gc_dz"), Value(10LL));
}

TEST(Config, ConvTypeConvertsTypedKeysOnly) {
    ConfigFile file;
    // Blanks around a typed number are ignored, but a trailing letter or a blank after the sign
    // gives nullopt. For an untyped key the text comes back with its blanks.
    EXPECT_EQ(file.cfg.convType("n64_dz", " -12 "), Value(-12LL));
    EXPECT_EQ(file.cfg.convType("skin", " -12 "), Value(std::string(" -12 ")));
    EXPECT_EQ(file.cfg.convType("n64_dz", "12a"), std::nullopt);
    EXPECT_EQ(file.cfg.convType("n64_dz", "- 12"), std::nullopt);
}

// Skin folders and names are whatever bytes the file system and skin.xml
// hold; the file keeps them as they are.
TEST(ConfigSurvives, ValuesRoundTripByteForByte) {
    ConfigFile file;
    const std::string latin1_dir = "sk\xe9ns/caf\xe9";  // ISO 8859-1, not UTF-8
    // Starts and ends with bytes that are not blanks, so the stripping done by a save takes
    // nothing away from it.
    const std::string broken = "\xff\xfe\x80 name \xc3";
    Settings values;
    values.set("skin_dir", latin1_dir);
    values.set("skin", broken);
    // The backslash and the "n" after it must stay two characters; treating them as an escape
    // would put a line break into the value.
    values.set("background_image", std::string("images\\new.png"));
    ASSERT_TRUE(file.cfg.saveAll(values).ok());
    EXPECT_EQ(file.cfg.load("skin_dir"), Value(latin1_dir));
    EXPECT_EQ(file.cfg.load("skin"), Value(broken));
    EXPECT_EQ(file.cfg.load("background_image"), Value(std::string("images\\new.png")));
    // This save has to read back a file that is not valid UTF-8. If such a file counted as absent,
    // the skin line checked below would be lost.
    ASSERT_TRUE(file.cfg.save("gc_dz", 3LL).ok());
    EXPECT_EQ(file.cfg.load("gc_dz"), Value(3LL)) << "the file was read, not taken as absent";
    EXPECT_NE(file.content().find("skin=" + broken + "\n"), std::string::npos);
}

// A typed number keeps the text it was saved with ("08") through later saves
// of other keys.
TEST(ConfigSurvives, OtherKeysKeepTheirTextThroughASave) {
    ConfigFile file;
    // Both numbers are spelled in a way that formatting the parsed value would change: "08" would
    // become "8" and "+7" would become "7".
    file.write("n64_dz=08\nport=/dev/ttyUSB0\ngc_dz=+7\n");
    ASSERT_TRUE(file.cfg.save("skin", std::string("Red")).ok());
    EXPECT_NE(file.content().find("n64_dz=08\n"), std::string::npos) << file.content();
    EXPECT_NE(file.content().find("gc_dz=+7\n"), std::string::npos) << file.content();
    // The leading zero does not make the number octal, where the digit 8 would be invalid.
    EXPECT_EQ(file.cfg.load("n64_dz"), Value(8LL));
}

TEST(ConfigSurvives, ALineBreakInAValueIsRefusedAndInjectsNothing) {
    // A lone carriage return is included because the loader ends lines there too. In the third
    // name the break is at the end, and it must be refused, not stripped off.
    for (const std::string name : {"Nice\nshow_menu=0", "Nice\rshow_menu=0", "Nice\r\n"}) {
        ConfigFile file;
        file.write("skin=Old\n");
        const SaveResult saved = file.cfg.save("skin", name);
        EXPECT_FALSE(saved.ok());
        EXPECT_NE(saved.error.find("line break"), std::string::npos) << saved.error;
        // Not even the defaults were added, so the refusal came before anything was written.
        EXPECT_EQ(file.content(), "skin=Old\n");
        EXPECT_EQ(file.cfg.load("show_menu"), Value(1LL));
    }
}

// What a save does to a file it cannot read: the old file is kept beside,
// and the warning says where.
TEST(ConfigSurvives, AnUnreadableFileIsKeptAsBadBeforeASaveReplacesIt) {
    ConfigFile file;
    // The length is given because the text holds zero bytes, where a plain C string would end: 8
    // bytes of first line, 4 zeros and 18 bytes of last line make 30.
    const std::string damaged("gc_dz=3\n\0\0\0\0port=/dev/ttyUSB0\n", 30);
    file.write(damaged);
    // The zero bytes spoil the whole file: the well-formed "gc_dz=3" in front of them is not used
    // either.
    EXPECT_EQ(file.cfg.load("gc_dz"), Value(10LL));
    EXPECT_FALSE(std::filesystem::exists(file.dir.file("config.txt.bad"))) << "reads keep it";

    const SaveResult saved = file.cfg.save("gc_dz", 4LL);
    // Replacing a damaged file counts as success; the caller learns of it only through the
    // warning.
    ASSERT_TRUE(saved.ok()) << saved.error;
    ASSERT_EQ(saved.warnings.size(), 1u);
    EXPECT_NE(saved.warnings[0].find(file.dir.file("config.txt.bad")), std::string::npos)
        << saved.warnings[0];
    EXPECT_EQ(readFile(file.dir.file("config.txt.bad")), damaged);
    EXPECT_EQ(file.cfg.load("gc_dz"), Value(4LL));
}

TEST(ConfigSurvives, ASaveClearsTemporaryFilesThatKilledSavesLeftBehind) {
    ConfigFile file;
    // Backdates the two leftovers, since age is what tells an abandoned temporary file from one
    // another save is still writing.
    const auto an_hour_ago = std::filesystem::file_time_type::clock::now() - std::chrono::hours(1);
    for (const char* name : {".config.txt.0a1b2c", ".config.txt.ffffff"}) {
        file.dir.write(name, "n64_dz=");
        std::filesystem::last_write_time(file.dir.file(name), an_hour_ago);
    }
    // Has the same form of name as the leftovers but was written just now, so it must stay.
    file.dir.write(".config.txt.123456", "a save still in progress");
    file.dir.write(".config.txt.notmine", "kept");
    ASSERT_TRUE(file.cfg.save("skin", std::string("Red")).ok());
    EXPECT_FALSE(std::filesystem::exists(file.dir.file(".config.txt.0a1b2c")));
    EXPECT_FALSE(std::filesystem::exists(file.dir.file(".config.txt.ffffff")));
    EXPECT_TRUE(std::filesystem::exists(file.dir.file(".config.txt.123456")));
    EXPECT_TRUE(std::filesystem::exists(file.dir.file(".config.txt.notmine")));
}

// A table of this test's own, the program's settings and one more: its line
// is all it takes to be written with the defaults, read back, and clamped to
// its range.
TEST(Config, ASettingAddedToTheTableIsSavedLoadedAndClamped) {
    // A copy, so the extra row does not reach the program's own table, which the check without a
    // table argument relies on.
    std::vector<SettingDescriptor> table(settingTable().begin(), settingTable().end());
    // The 7 is the default that the save writes out; 0 and 20 are the range used for clamping.
    table.push_back(
        {"test_steps", 7, 0, 20, DialogControl::Number, "Display", "Test steps:", "steps", ""});

    TempDir dir;
    Config cfg(dir.file("config.txt"), programDefaults(table));
    // Saving an unrelated key is enough to write the new default, after the program's own and
    // before the untyped port.
    ASSERT_TRUE(cfg.save("port", std::string("/dev/ttyACM0")).ok());
    EXPECT_EQ(readFile(dir.file("config.txt")),
              std::string(DEFAULT_LINES) + "test_steps=7\nport=/dev/ttyACM0\n");

    dir.write("config.txt", "test_steps=99\n");
    // Loading returns the number as the file has it. The range is applied only by clampedSetting,
    // which turns 99 into 20.
    EXPECT_EQ(cfg.load("test_steps"), Value(99LL));
    EXPECT_EQ(clampedSetting(cfg.loadAll(), "test_steps", table), 20);
    EXPECT_EQ(clampedSetting(cfg.loadAll(), "test_steps"), 0) << "the program's table lacks it";
    EXPECT_EQ(displaySettingsFrom(cfg.loadAll(), {table}), DisplaySettings{})
        << "a setting without a field reaches no display setting";
}
