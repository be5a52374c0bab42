/*
 * Gives the skin loader two paths that exist but are not regular files, a FIFO nobody writes to
 * and an endless device, and expects the plain unreadable-file warning for both, with no second
 * line giving a reason.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>

#include "skin/skin.h"
#include "skin_test_support.h"

namespace ostrel::skin {
namespace {

using skin_tests::Loaded;
using skin_tests::loadRecorded;

// Opening a FIFO or a device blocks or never ends: start-up would hang.
TEST(SkinLoadingLinuxTest, SpecialFilesWarnWithoutBlocking) {
    const testing::ProgramDir program;
    const std::string fifo = program.skinPath("s/fifo.xml");
    // mkfifo does not create parent directories, so the skin's directory has to exist first.
    std::filesystem::create_directories(program.skinPath("s"));
    ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
    for (const std::string& path : {fifo, std::string("/dev/zero")}) {
        SCOPED_TRACE(path);
        const Loaded loaded = loadRecorded(path, program.pathText());
        EXPECT_FALSE(loaded.skin->success);
        EXPECT_EQ(loaded.output, "Warning - Unable to parse XML: " + path + "\n");
    }
}

}  // namespace
}  // namespace ostrel::skin
