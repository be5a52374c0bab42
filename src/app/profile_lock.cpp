/*
 * Takes a profile's lock file in a single attempt and returns either an object that holds it or a
 * message saying why not. The QLockFile lives inside that object and unlocks when destroyed, so
 * the profile stays taken for as long as the caller keeps the result.
 */
#include "profile_lock.h"

#include <QLockFile>
#include <filesystem>

namespace ostrel::app {

namespace {

constexpr const char* LOCK_FILE_NAME = "profile.lock";

// The process number is added only if it can be read from the lock file.
std::string lockedMessage(const QLockFile& lock, const std::string& name) {
    qint64 pid = 0;
    QString host, program;
    if (!lock.getLockInfo(&pid, &host, &program)) {
        return "Profile " + name + " is already open";
    }
    return "Profile " + name + " is already open (process " + std::to_string(pid) + ")";
}

}  // namespace

// Defaulted here because the header only declares QLockFile, and unique_ptr needs the complete
// type to delete it.
ProfileLock::~ProfileLock() = default;
ProfileLock::ProfileLock(ProfileLock&&) noexcept = default;
ProfileLock& ProfileLock::operator=(ProfileLock&&) noexcept = default;

common::Result<ProfileLock> ProfileLock::take(const std::string& folder, const std::string& name) {
    const std::string path = (std::filesystem::path(folder) / LOCK_FILE_NAME).string();
    auto lock = std::make_unique<QLockFile>(QString::fromStdString(path));
    // A lock is stale only when its process is gone, never for its age: a
    // session may well run for hours.
    lock->setStaleLockTime(0);
    // A timeout of 0 means no waiting.
    if (lock->tryLock(0)) {
        ProfileLock taken;
        taken.lock_ = std::move(lock);
        return common::success(std::move(taken));
    }
    switch (lock->error()) {
        case QLockFile::LockFailedError:
            return {.error = lockedMessage(*lock, name)};
        case QLockFile::PermissionError:
            return {.error =
                        "Cannot open profile " + name + ": no permission to write in " + folder};
        default:
            return {.error =
                        "Cannot open profile " + name + ": the lock " + path + " cannot be made"};
    }
}

}  // namespace ostrel::app
