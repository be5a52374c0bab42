#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>

#include "app/profile_lock.h"
#include "support/temp_dir.h"

namespace ostrel::app {
namespace {

namespace fs = std::filesystem;
using testing::TempDir;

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
    std::string refusal;
    const ProfileLock first = ProfileLock::take(dir.path().string(), "P1", refusal);
    ASSERT_TRUE(first.held()) << refusal;
    const auto files_before = filesIn(dir.path());
    const auto lock_time = fs::last_write_time(dir.path() / "profile.lock");

    const ProfileLock second = ProfileLock::take(dir.path().string(), "P1", refusal);
    EXPECT_FALSE(second.held());
    EXPECT_EQ(refusal, "Profile P1 is already open (process " + std::to_string(::getpid()) + ")");
    EXPECT_EQ(filesIn(dir.path()), files_before);
    EXPECT_EQ(fs::last_write_time(dir.path() / "profile.lock"), lock_time);
}

TEST(ProfileLock, IsFreeAgainOnceReleased) {
    TempDir dir;
    std::string refusal;
    { const ProfileLock first = ProfileLock::take(dir.path().string(), "P1", refusal); }
    EXPECT_FALSE(fs::exists(dir.path() / "profile.lock"));
    EXPECT_TRUE(ProfileLock::take(dir.path().string(), "P1", refusal).held()) << refusal;
}

// A process killed with the lock held leaves its file behind; that lock must
// not keep the profile closed for ever.
TEST(ProfileLock, ALockLeftByAKilledProcessIsTakenOver) {
    TempDir dir;
    int ready[2];
    ASSERT_EQ(::pipe(ready), 0);
    const pid_t child = ::fork();
    if (child == 0) {
        std::string refusal;
        const ProfileLock lock = ProfileLock::take(dir.path().string(), "P1", refusal);
        if (::write(ready[1], lock.held() ? "y" : "n", 1) != 1) ::_exit(1);
        ::pause();
        ::_exit(0);
    }
    char answer = 0;
    ASSERT_EQ(::read(ready[0], &answer, 1), 1);
    ASSERT_EQ(answer, 'y');
    std::string refusal;
    EXPECT_FALSE(ProfileLock::take(dir.path().string(), "P1", refusal).held());
    EXPECT_EQ(refusal, "Profile P1 is already open (process " + std::to_string(child) + ")");

    ::kill(child, SIGKILL);
    ::waitpid(child, nullptr, 0);
    ASSERT_TRUE(fs::exists(dir.path() / "profile.lock"));
    refusal.clear();
    EXPECT_TRUE(ProfileLock::take(dir.path().string(), "P1", refusal).held()) << refusal;
    ::close(ready[0]);
    ::close(ready[1]);
}

}  // namespace
}  // namespace ostrel::app
