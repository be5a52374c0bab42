/*
 * Checks that the program's folder comes from the executable and not from the working directory,
 * and that resource files are found beside the program or in a folder given explicitly.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>

#include "common/paths.h"

namespace fs = std::filesystem;
using namespace ostrel::common;

TEST(Paths, ProgramDirIsTheExecutablesDirectoryWhateverTheWorkingDirectory) {
    const fs::path exe = fs::canonical("/proc/self/exe");
    const fs::path before = fs::current_path();
    ASSERT_EQ(chdir("/"), 0);
    const std::string dir = programDir();
    // Goes back before the check, as the working directory is shared by the whole process.
    fs::current_path(before);
    EXPECT_EQ(dir, exe.parent_path().string());
}

TEST(Paths, ResourceFilesJoinTheirDirectory) {
    EXPECT_EQ(besideProgram().file("icon.png"), programDir() + "/icon.png");
    EXPECT_EQ(besideProgram().font_file, programDir() + "/font.ttf");
    const ResourceFiles packaged{"/opt/ostrel-data", "/usr/share/fonts/mono.ttf"};
    EXPECT_EQ(packaged.file("icon.png"), "/opt/ostrel-data/icon.png");
}
