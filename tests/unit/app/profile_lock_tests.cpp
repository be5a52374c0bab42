/*
 * Takes the profile lock twice within one process, first while the earlier holder is alive and
 * then after it has gone out of scope. A refusal must leave the folder untouched, and a release
 * must remove profile.lock.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>

#include "app/profile_lock.h"
#include "support/temp_dir.h"

namespace ostrel::app {
namespace {

namespace fs = std::filesystem;
using testing::TempDir;

// Gives each entry as name:size. The order is whatever the directory walk yields, so compare only
// lists of the same unchanged folder.
std::vector<std::string> filesIn(const fs::path& folder) {
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(folder)) {
        names.push_back(entry.path().filename().string() + ":" +
                        std::to_string(fs::file_size(entry.path())));
    }
    return names;
}

TEST(ProfileLock, ASecondHolderIsRefusedWithTheFirstsProcessAndWritesNothing) {
    TempDir dir;
    const common::Result<ProfileLock> first = ProfileLock::take(dir.path().string(), "P1");
    ASSERT_TRUE(first.ok() && first.value.held()) << first.error;
    const auto files_before = filesIn(dir.path());
    // The size alone would miss a rewrite with the same process id, so the write time is compared
    // too.
    const auto lock_time = fs::last_write_time(dir.path() / "profile.lock");

    const common::Result<ProfileLock> second = ProfileLock::take(dir.path().string(), "P1");
    EXPECT_FALSE(second.value.held());
    EXPECT_EQ(second.error,
              "Profile P1 is already open (process " + std::to_string(::getpid()) + ")");
    EXPECT_EQ(filesIn(dir.path()), files_before);
    EXPECT_EQ(fs::last_write_time(dir.path() / "profile.lock"), lock_time);
}

TEST(ProfileLock, IsFreeAgainOnceReleased) {
    TempDir dir;
    { const auto first = ProfileLock::take(dir.path().string(), "P1"); }
    // The temporary in the block above gave up the lock at its closing brace.
    EXPECT_FALSE(fs::exists(dir.path() / "profile.lock"));
    const common::Result<ProfileLock> again = ProfileLock::take(dir.path().string(), "P1");
    EXPECT_TRUE(again.ok() && again.value.held()) << again.error;
}

}  // namespace
}  // namespace ostrel::app
