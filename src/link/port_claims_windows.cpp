#include <fcntl.h>
#include <io.h>
#include <share.h>
#include <sys/stat.h>
#include <windows.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <functional>

#include "common/utf8_path.h"
#include "port_claims.h"

// On Windows a claim is held by a byte-range lock, which the system drops
// when its process ends however it ends. The lock covers one byte far past
// the profile's text: Windows locks are mandatory, and a locked text could
// not be read by the launcher that asks who holds the port.
namespace ostrel::link {

namespace {

constexpr DWORD LOCK_OFFSET = 0x7FFFFFFF;
constexpr std::size_t MAX_PROFILE_TEXT = 256;

// COM names are one claim whatever their case or "\\.\" prefix.
std::string claimName(const std::string& device) {
    std::string name = device.rfind("\\\\.\\", 0) == 0 ? device.substr(4) : device;
    std::transform(name.begin(), name.end(), name.begin(),
                   [](unsigned char c) { return static_cast<char>(std::toupper(c)); });
    const bool com_port = name.size() > 3 && name.compare(0, 3, "COM") == 0 &&
                          name.find_first_not_of("0123456789", 3) == std::string::npos;
    if (com_port) return "port-" + name;
    char hashed[64];
    std::snprintf(hashed, sizeof hashed, "path-%016zx", std::hash<std::string>{}(name));
    return hashed;
}

std::string claimPath(const std::string& folder, const std::string& device) {
    return common::utf8Text(common::utf8Path(folder) / claimName(device));
}

HANDLE handleOf(int fd) {
    return reinterpret_cast<HANDLE>(_get_osfhandle(fd));
}

bool lockClaim(int fd) {
    OVERLAPPED at{};
    at.Offset = LOCK_OFFSET;
    return LockFileEx(handleOf(fd), LOCKFILE_EXCLUSIVE_LOCK | LOCKFILE_FAIL_IMMEDIATELY, 0, 1, 0,
                      &at) != 0;
}

void unlockClaim(int fd) {
    OVERLAPPED at{};
    at.Offset = LOCK_OFFSET;
    UnlockFileEx(handleOf(fd), 0, 1, 0, &at);
}

int openClaim(const std::string& path, int flags) {
    int fd = -1;
    _wsopen_s(&fd, common::utf8Path(path).c_str(), flags | _O_BINARY | _O_NOINHERIT, _SH_DENYNO,
              _S_IREAD | _S_IWRITE);
    return fd;
}

std::string readProfile(int fd) {
    char text[MAX_PROFILE_TEXT];
    if (_lseeki64(fd, 0, SEEK_SET) != 0) return {};
    const int n = _read(fd, text, sizeof text);
    if (n <= 0) return {};
    std::string profile(text, static_cast<std::size_t>(n));
    const std::size_t line_end = profile.find('\n');
    return line_end == std::string::npos ? profile : profile.substr(0, line_end);
}

bool writeProfile(int fd, const std::string& text) {
    return _chsize_s(fd, 0) == 0 && _lseeki64(fd, 0, SEEK_SET) == 0 &&
           _write(fd, text.data(), static_cast<unsigned>(text.size())) ==
               static_cast<int>(text.size());
}

std::string systemError(const std::string& what, const std::string& path) {
    return what + " " + path + ": " + std::strerror(errno);
}

}  // namespace

// Closed first: Windows removes no file that is open. A file another copy
// opened meanwhile stays, and counts as free until that copy locks it.
void PortClaim::release() {
    if (!file_.valid()) return;
    file_.close();
    _wremove(common::utf8Path(path_).c_str());
}

ClaimResult PortClaims::claim(const std::string& device, const std::string& profile) const {
    ClaimResult result;
    std::error_code made;
    std::filesystem::create_directories(common::utf8Path(folder), made);
    const std::string path = claimPath(folder, device);
    common::FileDescriptor file(openClaim(path, _O_RDWR | _O_CREAT));
    if (!file.valid()) {
        result.error = systemError("Cannot claim the port in", path);
        return result;
    }
    if (!lockClaim(file.get())) {
        if (GetLastError() == ERROR_LOCK_VIOLATION || GetLastError() == ERROR_IO_PENDING) {
            result.holder = readProfile(file.get());
        } else {
            result.error = "Cannot lock " + path;
        }
        return result;
    }
    const bool written = writeProfile(file.get(), profile + "\n");
    result.claim = PortClaim(std::move(file), path);
    if (!written) result.error = systemError("Cannot write", path);
    return result;
}

std::optional<std::string> PortClaims::holderOf(const std::string& device) const {
    const common::FileDescriptor file(openClaim(claimPath(folder, device), _O_RDONLY));
    if (!file.valid()) return std::nullopt;
    if (lockClaim(file.get())) {
        unlockClaim(file.get());
        return std::nullopt;
    }
    return readProfile(file.get());
}

}  // namespace ostrel::link
