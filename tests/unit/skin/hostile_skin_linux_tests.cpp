/*
 * Builds elements whose image is a FIFO or a device file and expects a refusal with one warning
 * instead of a read that never ends. It relies on mkfifo and /dev/zero, and on the fixture for the
 * skin folder and the recorded output.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <string>

#include "hostile_skin_test.h"
#include "skin/elements.h"

namespace ostrel::skin {
namespace {

using skin_tests::HostileSkinTest;

// Opening a FIFO blocks until someone writes to it: start-up would hang.
TEST_F(HostileSkinTest, SpecialFileNamedAsImageIsRefusedWithoutBlocking) {
    const std::string fifo = program.skinPath("s/fifo.png");
    ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
    for (const std::string& image : {fifo, std::string("/dev/zero")}) {
        SCOPED_TRACE(image);
        const std::string warning =
            "Warning - Unable to load image: " + image + " (not a regular file)\n";
        // construct() overwrites this text on every call, so it has to be compared before the next
        // element is built.
        std::string printed;
        EXPECT_FALSE(
            construct<Button>({{"image", image}, {"name", "a"}, {"x", "0"}, {"y", "0"}}, printed)
                .success);
        EXPECT_EQ(printed, warning);
        EXPECT_FALSE(construct<Background>({{"name", "bg"}, {"image", image}}, printed).success);
        EXPECT_EQ(printed, warning);
    }
}

}  // namespace
}  // namespace ostrel::skin
