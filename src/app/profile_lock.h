#pragma once

#include <memory>
#include <string>

class QLockFile;

namespace ostrel::app {

// Holds a profile for this process, so that a second copy of the program
// started with the same profile refuses to run instead of writing over the
// first one's settings. The lock is a file in the profile's folder; one left
// by a process that no longer runs (killed, crashed) is taken over.
class ProfileLock final {
public:
    ~ProfileLock();
    ProfileLock(ProfileLock&&) noexcept;
    ProfileLock& operator=(ProfileLock&&) noexcept;

    // Takes the lock of profile `name` in `folder`, which must exist. On
    // failure `refusal` says why ("Profile NAME is already open (process
    // PID)") and the returned lock holds nothing. A refusal writes nothing.
    static ProfileLock take(const std::string& folder, const std::string& name,
                            std::string& refusal);

    bool held() const { return lock_ != nullptr; }

private:
    ProfileLock() = default;
    std::unique_ptr<QLockFile> lock_;
};

}  // namespace ostrel::app
