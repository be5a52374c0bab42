/*
 * Checks where findLocations puts the settings, skins, recordings and other files, given the
 * program's folder and the user's environment. Each test builds a small directory tree in a
 * TempDir and compares the paths that come back. The trees stand for a copy with everything beside
 * it, an installed one, and an unpacked one in a folder the user cannot write. The last test
 * covers prepareConfigFolder, which makes the folder a settings file needs.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>

#include "app/locations.h"
#include "support/normal_user.h"
#include "support/temp_dir.h"

namespace ostrel::app {
namespace {

using testing::TempDir;

// The home folder, then the XDG config and data folders; both are empty here, so the defaults
// below the home folder apply.
const Environment USER_ENVIRONMENT{"/home/ann", "", ""};

TEST(Locations, ABuildOrUnpackedCopyKeepsEverythingBesideItself) {
    TempDir dir;
    const std::string program_dir = dir.file("ostrel");
    std::filesystem::create_directories(program_dir + "/skins");
    const Locations locations = findLocations(program_dir, USER_ENVIRONMENT);
    EXPECT_FALSE(locations.installed);
    EXPECT_EQ(locations.config_file, program_dir + "/config.txt");
    EXPECT_EQ(locations.resource_dir, program_dir);
    EXPECT_EQ(locations.skin_roots, std::vector<std::string>{program_dir});
    EXPECT_EQ(locations.font_file, program_dir + "/font.ttf");
    EXPECT_EQ(locations.simulator, program_dir + "/ostrel-adapter-sim");
    EXPECT_EQ(locations.recordings_dir, program_dir + "/recordings");
    EXPECT_EQ(locations.doc_dir, "");
}

TEST(Locations, AnInstalledCopyFollowsTheXdgFolders) {
    TempDir dir;
    std::filesystem::create_directories(dir.file("usr/bin"));
    std::filesystem::create_directories(dir.file("usr/share/ostrel/skins"));
    const std::string data_dir = dir.file("usr/share/ostrel");
    // An environment with the paths expected from it. The user's skins root is also the folder
    // that holds the recordings.
    struct Case {
        Environment environment;
        std::string config_file;
        std::string user_skins;
    };
    const Case cases[] = {
        {{"/home/ann", "", ""},
         "/home/ann/.config/ostrel/config.txt",
         "/home/ann/.local/share/ostrel"},
        {{"/home/ann", "/cfg", "/data"}, "/cfg/ostrel/config.txt", "/data/ostrel"},
        // Relative XDG paths are invalid and ignored.
        {{"/home/ann", "cfg", "data"},
         "/home/ann/.config/ostrel/config.txt",
         "/home/ann/.local/share/ostrel"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.config_file);
        const Locations locations = findLocations(dir.file("usr/bin"), c.environment);
        EXPECT_TRUE(locations.installed);
        EXPECT_EQ(locations.config_file, c.config_file);
        EXPECT_EQ(locations.resource_dir, data_dir);
        // The order counts in this comparison: the installed data folder comes before the user's.
        EXPECT_EQ(locations.skin_roots, (std::vector<std::string>{data_dir, c.user_skins}));
        EXPECT_EQ(locations.recordings_dir, c.user_skins + "/recordings");
        EXPECT_EQ(locations.simulator, dir.file("usr/libexec/ostrel/ostrel-adapter-sim"));
        EXPECT_EQ(locations.doc_dir, dir.file("usr/share/doc/ostrel"));
        // The system's font file, which the package depends on, not a copy.
        EXPECT_NE(locations.font_file.find("DejaVuSansMono"), std::string::npos)
            << locations.font_file;
    }
}

// A portable copy unpacked where the user may not write (by an
// administrator, say) keeps its skins but saves in the user's folder.
TEST(Locations, AProgramFolderTheUserMayNotWriteCountsAsInstalled) {
    TempDir dir;
    const std::string program_dir = dir.file("ostrel");
    std::filesystem::create_directories(program_dir + "/skins");
    // A TempDir admits only its owner, so a normal user could not even reach the program folder
    // without this. The next mode, 0555, takes write permission from the owner as well, which
    // matters when the tests do not run as root.
    ASSERT_EQ(chmod(dir.path().c_str(), 0755), 0);
    ASSERT_EQ(chmod(program_dir.c_str(), 0555), 0);
    // Must come after the folders and modes are set up, which need the owner's rights. Being
    // declared after the TempDir, it is destroyed first, so the original user is back before the
    // tree is removed.
    testing::AsNormalUser user;
    ASSERT_TRUE(user.active());
    const Locations locations = findLocations(program_dir, USER_ENVIRONMENT);
    EXPECT_TRUE(locations.installed);
    EXPECT_EQ(locations.config_file, "/home/ann/.config/ostrel/config.txt");
    // Only what gets saved moves to the user's folders; resources are still read from beside the
    // program.
    EXPECT_EQ(locations.resource_dir, program_dir);
    EXPECT_EQ(locations.skin_roots,
              (std::vector<std::string>{program_dir, "/home/ann/.local/share/ostrel"}));
}

TEST(Locations, TheConfigFolderIsMadeWhenMissing) {
    TempDir dir;
    const std::string config_file = dir.file("home/.config/ostrel/config.txt");
    // No folder of this path exists yet below the temporary directory, so the whole chain has to
    // be made, not just the last one.
    prepareConfigFolder(config_file);
    EXPECT_TRUE(std::filesystem::is_directory(dir.file("home/.config/ostrel")));
}

}  // namespace
}  // namespace ostrel::app
