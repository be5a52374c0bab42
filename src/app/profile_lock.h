#pragma once

#include <memory>
#include <string>

#include "common/result.h"

class QLockFile;

namespace ostrel::app {

// Holds a profile for this process, so that a second copy of the program
// started with the same profile refuses to run instead of writing over the
// first one's settings. The lock is a file in the profile's folder; one left
// by a process that no longer runs (killed, crashed) is taken over.
class ProfileLock final {
public:
    ProfileLock() = default;  // holds nothing
    ~ProfileLock();
    ProfileLock(ProfileLock&&) noexcept;
    ProfileLock& operator=(ProfileLock&&) noexcept;

    // Takes the lock of profile `name` in `folder`, which must exist. A
    // refusal says why ("Profile NAME is already open (process PID)") and
    // writes nothing.
    static common::Result<ProfileLock> take(const std::string& folder, const std::string& name);

    bool held() const { return lock_ != nullptr; }

private:
    std::unique_ptr<QLockFile> lock_;
};

}  // namespace ostrel::app
