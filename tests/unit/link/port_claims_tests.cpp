/*
 * Claims pseudo-terminals and asks who holds them, within one process and across two. A claim
 * lasts as long as the object that claim returned, and holderOf tells a free port (nullopt) from
 * one held without a profile name (an empty string). Claims leave files in the ports directory,
 * but a port counts as held by the lock and not by the file's presence.
 */
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>

#include "link/port_claims.h"
#include "support/pseudo_terminal.h"
#include "support/temp_dir.h"

namespace ostrel::link {
namespace {

namespace fs = std::filesystem;
using testing::PseudoTerminal;
using testing::TempDir;

struct Claims {
    // Declared first because claims takes its path from it; it is also destroyed last, after the
    // claims.
    TempDir dir;
    PortClaims claims{dir.file("ports")};
};

TEST(PortClaims, AClaimedPortNamesItsProfileUntilReleased) {
    Claims c;
    const PseudoTerminal terminal;
    EXPECT_EQ(c.claims.holderOf(terminal.path()), std::nullopt);
    {
        ClaimResult first = c.claims.claim(terminal.path(), "P1");
        ASSERT_TRUE(first.claim.held()) << first.error;
        EXPECT_EQ(c.claims.holderOf(terminal.path()), "P1");

        ClaimResult second = c.claims.claim(terminal.path(), "P2");
        // A refusal is no failure: the holder is named and the error stays empty.
        EXPECT_FALSE(second.claim.held());
        EXPECT_EQ(second.holder, "P1");
        EXPECT_EQ(second.error, "");
        EXPECT_EQ(c.claims.holderOf(terminal.path()), "P1");  // the refused claim changed nothing
    }
    EXPECT_EQ(c.claims.holderOf(terminal.path()), std::nullopt);
    EXPECT_TRUE(fs::is_empty(c.dir.file("ports")));
    EXPECT_TRUE(c.claims.claim(terminal.path(), "P2").claim.held());
}

// A copy without a profile is a holder too; and a link to a device (a
// by-id name, the simulator's link) meets its target in one claim.
TEST(PortClaims, EveryPathToOneDeviceIsOneClaim) {
    Claims c;
    const PseudoTerminal terminal;
    fs::create_symlink(terminal.path(), c.dir.file("adapter"));
    // Claimed by the link but looked up by the target, so both paths must come down to one device.
    const ClaimResult by_link = c.claims.claim(c.dir.file("adapter"), "");
    ASSERT_TRUE(by_link.claim.held()) << by_link.error;
    EXPECT_EQ(c.claims.holderOf(terminal.path()), "");
    EXPECT_EQ(c.claims.claim(terminal.path(), "P1").holder, "");
    const PseudoTerminal other;
    EXPECT_EQ(c.claims.holderOf(other.path()), std::nullopt);
}

TEST(PortClaims, AProcessKilledWithAClaimLeavesThePortFree) {
    Claims c;
    const PseudoTerminal terminal;
    int ready[2];
    ASSERT_EQ(::pipe(ready), 0);
    const pid_t child = ::fork();
    // The child keeps the claim in a local until it is killed. SIGKILL runs no destructor, so no
    // code of the child releases it.
    if (child == 0) {
        const ClaimResult claimed = c.claims.claim(terminal.path(), "P3");
        if (::write(ready[1], claimed.claim.held() ? "y" : "n", 1) != 1) ::_exit(1);
        ::pause();
        ::_exit(0);
    }
    char answer = 0;
    // Blocks until the child has tried its claim, so the lookup below cannot run too early.
    ASSERT_EQ(::read(ready[0], &answer, 1), 1);
    ASSERT_EQ(answer, 'y');
    EXPECT_EQ(c.claims.holderOf(terminal.path()), "P3");
    ::kill(child, SIGKILL);
    ::waitpid(child, nullptr, 0);
    EXPECT_FALSE(fs::is_empty(c.dir.file("ports")));  // the file stays, its lock went
    EXPECT_EQ(c.claims.holderOf(terminal.path()), std::nullopt);
    EXPECT_TRUE(c.claims.claim(terminal.path(), "P1").claim.held());
    ::close(ready[0]);
    ::close(ready[1]);
}

}  // namespace
}  // namespace ostrel::link
