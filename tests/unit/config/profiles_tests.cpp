/*
 * Checks the rules for profile names, the listing of profile folders and the creation of a profile
 * from existing settings, using real folders under a temporary directory.
 */
#include <gtest/gtest.h>

#include <filesystem>

#include "config/config.h"
#include "config/profiles.h"
#include "config/setting_table.h"
#include "support/temp_dir.h"

using namespace ostrel::config;
using ostrel::testing::readFile;
using ostrel::testing::TempDir;

namespace fs = std::filesystem;

TEST(ProfileName, OnlyShortNamesOfLettersDigitsDashAndUnderscore) {
    // The last name has 26 letters and 6 digits, exactly the 32 allowed; the bad list ends with
    // the same name one digit longer.
    for (const char* good :
         {"a", "P1", "player-2", "big_screen", "ABCDEFGHIJKLMNOPQRSTUVWXYZ012345"}) {
        EXPECT_TRUE(checkProfileName(good).ok()) << good;
    }
    for (const char* bad : {"", "..", ".", "a/b", "../x", "a b", "é", "a.b", "~", "a\nb",
                            "ABCDEFGHIJKLMNOPQRSTUVWXYZ0123456"}) {
        const std::string problem = checkProfileName(bad).error;
        EXPECT_NE(problem.find("1 to 32 letters"), std::string::npos) << bad;
    }
}

TEST(Profiles, ListsTheFoldersWithValidNamesInOrder) {
    TempDir dir;
    EXPECT_TRUE(listProfiles(dir.file("profiles")).empty());  // no folder yet
    // "a b" and ".hidden" break the name rule, and "loose-file" below has a valid name but is not
    // a folder, so none of them is listed.
    for (const char* name : {"zed", "P1", "a b", ".hidden"}) {
        fs::create_directories(dir.path() / "profiles" / name);
    }
    dir.write("profiles/loose-file", "");
    EXPECT_EQ(listProfiles(dir.file("profiles")), (std::vector<std::string>{"P1", "zed"}));
}

TEST(Profiles, ANewProfileCopiesTheCurrentSettingsAndNeverReplacesOne) {
    TempDir dir;
    const std::string profiles = dir.file("profiles");
    const std::string current = dir.write("config.txt", "port=/dev/ttyUSB0\nshow_counters=0\n");

    EXPECT_EQ(createProfile(profiles, "P2", current).error, "");
    EXPECT_EQ(readFile(dir.file("profiles/P2/config.txt")), readFile(current));

    // Makes the profile differ from the current settings, so that a second copy over it would
    // show.
    dir.write("profiles/P2/config.txt", "port=/dev/ttyUSB1\n");
    EXPECT_EQ(createProfile(profiles, "P2", current).error, "Profile P2 exists already");
    EXPECT_EQ(readFile(dir.file("profiles/P2/config.txt")), "port=/dev/ttyUSB1\n");

    // Without settings of its own the copy starts from the defaults.
    EXPECT_EQ(createProfile(profiles, "P3", dir.file("missing.txt")).error, "");
    EXPECT_TRUE(fs::is_directory(dir.file("profiles/P3")));
    EXPECT_FALSE(fs::exists(dir.file("profiles/P3/config.txt")));

    EXPECT_NE(createProfile(profiles, "../P4", current).error, "");
    // "../P4" would land beside the profiles folder, so that is where nothing may appear.
    EXPECT_FALSE(fs::exists(dir.file("P4")));
}
