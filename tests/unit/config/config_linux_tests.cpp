// What a save does with Linux's own file system: FIFOs, a file-size limit,
// permission bits, the umask, another user and symbolic links.
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/stat.h>

#include <csignal>
#include <filesystem>

#include "config/config.h"
#include "support/normal_user.h"
#include "support/temp_dir.h"
#include "unit/config/config_file.h"

using namespace ostrel::config;
using ostrel::testing::AsNormalUser;
using ostrel::testing::ConfigFile;
using ostrel::testing::DEFAULT_LINES;
using ostrel::testing::giveToNormalUser;
using ostrel::testing::readFile;
using ostrel::testing::TempDir;

TEST(Config, ASettingsPathThatIsNoRegularFileGivesDefaultsAndSaveFails) {
    TempDir dir;
    // A directory stands where the file should be, so it can be neither read as settings nor
    // replaced by a save.
    std::filesystem::create_directory(dir.file("config.txt"));
    Config as_directory(dir.file("config.txt"), programDefaults());
    EXPECT_EQ(as_directory.load("gc_dz"), Value(10LL));
    EXPECT_FALSE(as_directory.save("gc_dz", 4LL).ok());

    // Opening a FIFO for reading normally waits for a writer, and none ever comes here, so a plain
    // open would hang the test.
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
    // Going over the limit raises SIGXFSZ, which ends the process by default; with the signal
    // ignored, the write returns an error instead.
    rlimit saved_limit{};
    getrlimit(RLIMIT_FSIZE, &saved_limit);
    rlimit tiny = saved_limit;
    // Only the soft limit is lowered. The hard limit stays as it was, so the process may raise the
    // soft one again afterwards.
    tiny.rlim_cur = 16;
    ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &tiny), 0);
    const SaveResult saved = file.cfg.save("skin", std::string("A skin with a long name"));
    // Put back before the checks, since the limit holds for the whole process and would also hit
    // files written by gtest or later tests.
    setrlimit(RLIMIT_FSIZE, &saved_limit);
    EXPECT_FALSE(saved.ok());
    EXPECT_NE(saved.error.find(file.dir.file("config.txt")), std::string::npos) << saved.error;

    EXPECT_EQ(file.content(), old_content);
    const auto entries = std::distance(std::filesystem::directory_iterator(file.dir.path()),
                                       std::filesystem::directory_iterator());
    EXPECT_EQ(entries, 1) << "no temporary file may be left behind";
}

TEST(ConfigSurvives, AFileTheUserMayNotReadIsKeptAsBad) {
    ConfigFile file;
    file.write("gc_dz=3\n");
    // Ownership and mode are set before AsNormalUser takes effect, because the normal user may not
    // give files away. The folder is handed over too, so that the save can rename files in it.
    ASSERT_TRUE(giveToNormalUser(file.dir.path().string()));
    ASSERT_TRUE(giveToNormalUser(file.dir.file("config.txt")));
    ASSERT_EQ(chmod(file.dir.file("config.txt").c_str(), 0200), 0);  // write only
    AsNormalUser user;
    ASSERT_TRUE(user.active());
    // The stored 3 can't be read, so the default of 10 is what counts.
    EXPECT_EQ(file.cfg.load("gc_dz"), Value(10LL));
    // The save succeeds without knowing the old content: it sets the unreadable file aside as
    // config.txt.bad, writes a new one and gives the reason as its single warning.
    const SaveResult saved = file.cfg.save("gc_dz", 4LL);
    ASSERT_TRUE(saved.ok()) << saved.error;
    ASSERT_EQ(saved.warnings.size(), 1u);
    EXPECT_NE(saved.warnings[0].find("Permission denied"), std::string::npos) << saved.warnings[0];
    EXPECT_TRUE(std::filesystem::exists(file.dir.file("config.txt.bad")));
    EXPECT_EQ(file.cfg.load("gc_dz"), Value(4LL));
}

// An administrator may hand out a settings file the user may write in a
// folder the user may not: the save then rewrites the file where it is.
TEST(ConfigSurvives, AReadOnlyFolderWithAWritableFileStillSaves) {
    ConfigFile file;
    file.write("port=/dev/ttyUSB0\n");
    ASSERT_TRUE(giveToNormalUser(file.dir.file("config.txt")));
    ASSERT_EQ(chmod(file.dir.file("config.txt").c_str(), 0640), 0);
    // Without write permission on the folder no file can be created or renamed in it, so a save by
    // way of a temporary file is impossible here.
    ASSERT_EQ(chmod(file.dir.path().c_str(), 0555), 0);
    AsNormalUser user;
    ASSERT_TRUE(user.active());
    const SaveResult saved = file.cfg.save("skin", std::string("Red"));
    ASSERT_TRUE(saved.ok()) << saved.error;
    // The missing defaults come first, then the line that was there, then the new key.
    EXPECT_EQ(file.content(), std::string(DEFAULT_LINES) + "port=/dev/ttyUSB0\nskin=Red\n");
    const auto entries = std::distance(std::filesystem::directory_iterator(file.dir.path()),
                                       std::filesystem::directory_iterator());
    EXPECT_EQ(entries, 1) << "no temporary file";
    struct stat info {};
    ASSERT_EQ(stat(file.dir.file("config.txt").c_str(), &info), 0);
    // Rewriting the file in place must leave its mode alone.
    EXPECT_EQ(info.st_mode & 07777, 0640u);

    // Neither folder nor file writable: the error names the file.
    ASSERT_EQ(chmod(file.dir.file("config.txt").c_str(), 0440), 0);
    const SaveResult refused = file.cfg.save("skin", std::string("Blue"));
    EXPECT_FALSE(refused.ok());
    EXPECT_NE(refused.error.find(file.dir.file("config.txt")), std::string::npos) << refused.error;
    // The refused save must not have touched the file, so the earlier value is still there.
    EXPECT_EQ(file.cfg.load("skin"), Value(std::string("Red")));
}

TEST(ConfigSurvives, ASaveKeepsPermissionBitsAndMakesNewFilesByTheUmask) {
    // Mode 0444 has no write bit for anyone, yet the save has to succeed and leave the mode as it
    // was.
    for (const mode_t mode : {0600, 0640, 0664, 0444}) {
        ConfigFile file;
        file.write("gc_dz=3\n");
        ASSERT_EQ(chmod(file.dir.file("config.txt").c_str(), mode), 0);
        ASSERT_TRUE(file.cfg.save("gc_dz", 4LL).ok());
        struct stat info {};
        ASSERT_EQ(stat(file.dir.file("config.txt").c_str(), &info), 0);
        EXPECT_EQ(info.st_mode & 07777, mode) << std::oct << mode;
    }
    for (const mode_t mask : {022, 077}) {
        ConfigFile file;
        // The umask belongs to the whole process, so it is changed only around the save and put
        // back before any check can leave the test.
        const mode_t old_mask = umask(mask);
        const SaveResult saved = file.cfg.save("gc_dz", 4LL);
        umask(old_mask);
        ASSERT_TRUE(saved.ok());
        struct stat info {};
        ASSERT_EQ(stat(file.dir.file("config.txt").c_str(), &info), 0);
        // New files start from 0666 less the mask: 022 gives 0644 and 077 gives 0600.
        EXPECT_EQ(info.st_mode & 07777, 0666 & ~mask) << std::oct << mask;
    }
}

TEST(ConfigSurvives, ASaveWritesThroughSymbolicLinks) {
    TempDir dir;
    std::filesystem::create_directory(dir.file("real"));
    dir.write("real/settings.txt", "port=/dev/ttyUSB0\n");
    // A chain of two links, the inner one relative and the outer one absolute. The relative target
    // counts from the folder that holds the link, not from the working directory.
    std::filesystem::create_symlink("real/settings.txt", dir.file("middle"));
    std::filesystem::create_symlink(dir.file("middle"), dir.file("config.txt"));
    Config cfg(dir.file("config.txt"), programDefaults());
    ASSERT_TRUE(cfg.save("skin", std::string("Red")).ok());
    // Renaming a new file onto config.txt would replace the link with a regular file, so a save
    // has to find the end of the chain first and write there.
    EXPECT_TRUE(std::filesystem::is_symlink(dir.file("config.txt")));
    EXPECT_TRUE(std::filesystem::is_symlink(dir.file("middle")));
    EXPECT_NE(readFile(dir.file("real/settings.txt")).find("port=/dev/ttyUSB0\nskin=Red\n"),
              std::string::npos);

    // A link to a file that does not exist yet creates the file it names.
    std::filesystem::create_symlink("real/new.txt", dir.file("dangling.txt"));
    Config dangling(dir.file("dangling.txt"), programDefaults());
    ASSERT_TRUE(dangling.save("skin", std::string("Blue")).ok());
    // The link stays a link, and the new file appears under the name it points to.
    EXPECT_TRUE(std::filesystem::is_symlink(dir.file("dangling.txt")));
    EXPECT_EQ(dangling.load("skin"), Value(std::string("Blue")));
    EXPECT_TRUE(std::filesystem::exists(dir.file("real/new.txt")));
}
