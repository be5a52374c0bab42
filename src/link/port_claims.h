#pragma once

#include <optional>
#include <string>

#include "common/file_io/file_descriptor.h"

// Which serial ports the running copies of the program have open, so that
// each launcher can mark a port another copy already reads. Every open port
// is claimed by a small file in a shared folder (the user's runtime folder),
// held under an open-file lock that the kernel drops when its process ends
// however it ends; a claim file whose lock nobody holds counts as free.
namespace ostrel::link {

// The owner of one claim; the claim ends when it is destroyed.
class PortClaim final {
public:
    PortClaim() = default;
    ~PortClaim();
    PortClaim(PortClaim&& other) noexcept = default;
    PortClaim& operator=(PortClaim&& other) noexcept;

    bool held() const { return file_.valid(); }

private:
    friend struct PortClaims;
    PortClaim(common::FileDescriptor file, std::string path)
        : file_(std::move(file)), path_(std::move(path)) {}
    void release();

    common::FileDescriptor file_;
    std::string path_;
};

// What claiming a port found.
struct ClaimResult {
    PortClaim claim;                    // held on success
    std::optional<std::string> holder;  // the profile of the copy that has it ("" for none)
    std::string error;                  // the claims folder could not be used
};

// The claims kept in `folder`. Two paths of one device (a symbolic link in
// /dev/serial/by-id and its target) are one claim.
struct PortClaims {
    std::string folder;

    // Claims `device` for this process, recording `profile` ("" without one).
    // A port another process holds is not claimed: `holder` names its profile.
    ClaimResult claim(const std::string& device, const std::string& profile) const;

    // The profile of the process that holds `device` ("" for a copy without
    // a profile), or nothing when no running copy holds it.
    std::optional<std::string> holderOf(const std::string& device) const;
};

}  // namespace ostrel::link
