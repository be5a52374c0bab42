/*
 * Forks a child that takes the lock on profile P1 and reports through a pipe whether it holds it,
 * then sleeps. The parent asks for the same lock twice: while the child lives, when it must be
 * refused with the child's process id, and after SIGKILL, when it must succeed.
 */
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

// A process killed with the lock held leaves its file behind; that lock must
// not keep the profile closed for ever.
TEST(ProfileLock, ALockLeftByAKilledProcessIsTakenOver) {
    TempDir dir;
    int ready[2];
    ASSERT_EQ(::pipe(ready), 0);
    const pid_t child = ::fork();
    if (child == 0) {
        const common::Result<ProfileLock> lock = ProfileLock::take(dir.path().string(), "P1");
        if (::write(ready[1], lock.value.held() ? "y" : "n", 1) != 1) ::_exit(1);
        ::pause();
        ::_exit(0);
    }
    char answer = 0;
    // This read blocks until the child has tried to take the lock, so the refusal below can't come
    // too early.
    ASSERT_EQ(::read(ready[0], &answer, 1), 1);
    ASSERT_EQ(answer, 'y');
    const common::Result<ProfileLock> refused = ProfileLock::take(dir.path().string(), "P1");
    EXPECT_FALSE(refused.value.held());
    EXPECT_EQ(refused.error, "Profile P1 is already open (process " + std::to_string(child) + ")");

    ::kill(child, SIGKILL);
    ::waitpid(child, nullptr, 0);
    // SIGKILL lets no destructor run, so the file must still exist; otherwise the takeover would
    // only prove that a free folder can be locked.
    ASSERT_TRUE(fs::exists(dir.path() / "profile.lock"));
    const common::Result<ProfileLock> taken_over = ProfileLock::take(dir.path().string(), "P1");
    EXPECT_TRUE(taken_over.ok() && taken_over.value.held()) << taken_over.error;
    ::close(ready[0]);
    ::close(ready[1]);
}

}  // namespace
}  // namespace ostrel::app
