#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/stat.h>

#include <csignal>
#include <filesystem>

#include "config/config.h"
#include "support/temp_dir.h"

using namespace ostrel::config;
using ostrel::testing::readFile;
using ostrel::testing::TempDir;

namespace {

const char* const DEFAULT_LINES =
    "n64_dz_en=0\nn64_dz=8\ngc_dz_en=0\ngc_dz=10\ngc_c_dz_en=0\ngc_c_dz=10\n"
    "show_menu=1\nmenu_font_size=16\nshow_counters=1\ndisplay_delay_ms=0\n"
    "browser_source_port=0\n";

struct ConfigFile {
    TempDir dir;
    Config cfg{dir.file("config.txt"), programDefaults()};

    void write(const std::string& content) const { dir.write("config.txt", content); }
    std::string content() const { return readFile(dir.file("config.txt")); }
};

}  // namespace

TEST(Config, WithoutAFileGivesTheTablesDefaultsInOrder) {
    ConfigFile file;
    const Settings settings = file.cfg.loadAll();
    std::string keys;
    for (const auto& [key, value] : settings.entries()) keys += key + "=" + valueText(value) + "\n";
    EXPECT_EQ(keys, DEFAULT_LINES);
    EXPECT_EQ(file.cfg.load("port"), Value(std::string()));
    EXPECT_EQ(file.cfg.load("gc_dz"), Value(10LL));
}

struct LoadCase {
    const char* name;
    const char* file;
    const char* key;
    Value expected;
};

class ConfigLoad : public ::testing::TestWithParam<LoadCase> {};

TEST_P(ConfigLoad, ReadsTheValueTheFileGives) {
    ConfigFile file;
    file.write(GetParam().file);
    EXPECT_EQ(file.cfg.load(GetParam().key), GetParam().expected) << GetParam().file;
}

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
                      LoadCase{"NotUtf8CountsAsAbsent", "gc_dz=3\nport=\xff\xfe\n", "gc_dz", 10LL}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(Config, DuplicateKeyKeepsThePositionOfItsFirstLine) {
    ConfigFile file;
    file.write("zeta=1\nalpha=2\nzeta=3\n");
    const Settings settings = file.cfg.loadAll();
    ASSERT_EQ(settings.size(), 13u);
    EXPECT_EQ(settings.entries()[11].first, "zeta");
    EXPECT_EQ(settings.entries()[11].second, Value(std::string("3")));
    EXPECT_EQ(settings.entries()[12].first, "alpha");
}

TEST(Config, SaveWritesDefaultsThenOldKeysThenNewKeysAndDropsJunk) {
    ConfigFile file;
    file.write("junk line\nport=  /dev/ttyACM0\ngc_dz =5\n\nshow_counters=0\ngc_dz=abc\n");
    Settings values;
    values.set("type", std::string("GameCube"));
    values.set("gc_dz", 12LL);
    ASSERT_TRUE(file.cfg.saveAll(values).ok());
    EXPECT_EQ(file.content(),
              "n64_dz_en=0\nn64_dz=8\ngc_dz_en=0\ngc_dz=12\ngc_c_dz_en=0\ngc_c_dz=10\n"
              "show_menu=1\nmenu_font_size=16\nshow_counters=0\ndisplay_delay_ms=0\n"
              "browser_source_port=0\n"
              "port=/dev/ttyACM0\ngc_dz =5\ntype=GameCube\n");
}

TEST(Config, SaveOfOneKeyLeavesTheOthersInPlace) {
    ConfigFile file;
    file.write("skin=Blue\nport=/dev/ttyUSB0\n");
    ASSERT_TRUE(file.cfg.save("skin", std::string("Red")).ok());
    EXPECT_EQ(file.content(), std::string(DEFAULT_LINES) + "skin=Red\nport=/dev/ttyUSB0\n");
}

TEST(Config, SavedTextValuesAreStripped) {
    ConfigFile file;
    ASSERT_TRUE(file.cfg.save("background", std::string("  Chroma key \t")).ok());
    EXPECT_EQ(file.cfg.load("background"), Value(std::string("Chroma key")));
}

// Found by the config fuzz target: a skin name or folder name is saved as it
// came from the skin, and one line break or invalid byte in it used to cost
// every other setting at the next start.
TEST(Config, SavedTextIsOneLineOfValidUtf8AndTheOtherSettingsSurvive) {
    struct Case {
        std::string saved;
        std::string loaded;
    };
    const Case cases[] = {{"Red\nshow_menu=0", "Red show_menu=0"},
                          {"Red\r\ngc_dz=1\r", "Red  gc_dz=1"},
                          {"Caf\xE9 \xFF\xC0\x80", "Caf\uFFFD \uFFFD\uFFFD\uFFFD"},
                          {"Gr\u00FCn \u2603", "Gr\u00FCn \u2603"}};
    for (const Case& c : cases) {
        ConfigFile file;
        file.cfg.save("gc_dz", 4LL);
        file.cfg.save("skin", c.saved);
        EXPECT_EQ(file.cfg.load("skin"), Value(c.loaded)) << c.saved;
        EXPECT_EQ(file.cfg.load("gc_dz"), Value(4LL)) << c.saved;
        EXPECT_EQ(file.cfg.load("show_menu"), Value(1LL)) << c.saved;
    }
}

TEST(Config, UnreadableFileGivesDefaultsAndTheNextSaveReplacesIt) {
    ConfigFile file;
    file.write(std::string("gc_dz=3\n\x80\x81 broken\n"));
    EXPECT_EQ(file.cfg.load("gc_dz"), Value(10LL));
    ASSERT_TRUE(file.cfg.save("gc_dz", 4LL).ok());
    EXPECT_EQ(file.cfg.load("gc_dz"), Value(4LL));
}

TEST(Config, ASettingsPathThatIsNoRegularFileGivesDefaultsAndSaveFails) {
    TempDir dir;
    std::filesystem::create_directory(dir.file("config.txt"));
    Config as_directory(dir.file("config.txt"), programDefaults());
    EXPECT_EQ(as_directory.load("gc_dz"), Value(10LL));
    EXPECT_FALSE(as_directory.save("gc_dz", 4LL).ok());

    ASSERT_EQ(mkfifo(dir.file("fifo.txt").c_str(), 0600), 0);
    Config as_fifo(dir.file("fifo.txt"), programDefaults());
    EXPECT_EQ(as_fifo.load("gc_dz"), Value(10LL)) << "a FIFO must not block the read";
}

TEST(Config, FailedSaveLeavesTheOldFileWholeAndReportsTheError) {
    ConfigFile file;
    const std::string old_content = std::string(DEFAULT_LINES) + "port=/dev/ttyUSB0\n";
    file.write(old_content);

    // A file-size limit below the new content makes the write fail like a full disk.
    std::signal(SIGXFSZ, SIG_IGN);
    rlimit saved_limit{};
    getrlimit(RLIMIT_FSIZE, &saved_limit);
    rlimit tiny = saved_limit;
    tiny.rlim_cur = 16;
    ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &tiny), 0);
    const SaveResult saved = file.cfg.save("skin", std::string("A skin with a long name"));
    setrlimit(RLIMIT_FSIZE, &saved_limit);
    EXPECT_FALSE(saved.ok());
    EXPECT_NE(saved.error.find(file.dir.file("config.txt")), std::string::npos) << saved.error;

    EXPECT_EQ(file.content(), old_content);
    const auto entries = std::distance(std::filesystem::directory_iterator(file.dir.path()),
                                       std::filesystem::directory_iterator());
    EXPECT_EQ(entries, 1) << "no temporary file may be left behind";
}

TEST(Config, SaveIntoAMissingDirectoryFailsWithAnError) {
    TempDir dir;
    Config cfg(dir.file("gone/config.txt"), programDefaults());
    EXPECT_FALSE(cfg.save("skin", std::string("x")).ok());
    EXPECT_EQ(cfg.load("gc_dz"), Value(10LL));
}

TEST(Config, ConvTypeConvertsTypedKeysOnly) {
    ConfigFile file;
    EXPECT_EQ(file.cfg.convType("n64_dz", " -12 "), Value(-12LL));
    EXPECT_EQ(file.cfg.convType("skin", " -12 "), Value(std::string(" -12 ")));
    EXPECT_EQ(file.cfg.convType("n64_dz", "12a"), std::nullopt);
    EXPECT_EQ(file.cfg.convType("n64_dz", "- 12"), std::nullopt);
}
