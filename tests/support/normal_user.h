#pragma once

#include <grp.h>
#include <sys/types.h>
#include <unistd.h>

#include <string>
#include <vector>

namespace ostrel::testing {

// The tests often run as root, for whom no permission bit counts. Where a
// test needs permissions to hold, it runs that part as a normal user: as
// "nobody" when it runs as root, as itself otherwise.
inline constexpr uid_t NOBODY_UID = 65534;
inline constexpr gid_t NOGROUP_GID = 65534;

inline bool runningAsRoot() {
    return ::geteuid() == 0;
}

// Gives `path` to the user that AsNormalUser switches to; false on failure.
inline bool giveToNormalUser(const std::string& path) {
    return !runningAsRoot() || ::chown(path.c_str(), NOBODY_UID, NOGROUP_GID) == 0;
}

// For as long as it lives, the process's effective user and group are a
// normal user's, with no supplementary groups. Only the effective ids
// change, so the destructor can switch back.
class AsNormalUser final {
public:
    AsNormalUser() {
        if (!runningAsRoot()) return;
        groups_.resize(static_cast<std::size_t>(::getgroups(0, nullptr)));
        ::getgroups(static_cast<int>(groups_.size()), groups_.data());
        switched_ = ::setgroups(0, nullptr) == 0 && ::setegid(NOGROUP_GID) == 0 &&
                    ::seteuid(NOBODY_UID) == 0;
    }
    ~AsNormalUser() {
        if (!switched_ || ::seteuid(0) != 0) return;
        [[maybe_unused]] const int group = ::setegid(0);
        [[maybe_unused]] const int groups = ::setgroups(groups_.size(), groups_.data());
    }
    AsNormalUser(const AsNormalUser&) = delete;
    AsNormalUser& operator=(const AsNormalUser&) = delete;

    // False when running as root and the switch failed; the test must stop.
    bool active() const { return !runningAsRoot() || switched_; }

private:
    std::vector<gid_t> groups_;
    bool switched_ = false;
};

}  // namespace ostrel::testing
