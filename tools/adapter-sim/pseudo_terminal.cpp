/*
 * Opens a pseudo-terminal pair, sets it to raw mode and writes to its master side.
 * PseudoTerminal::open fills the object step by step and returns it only once each step has
 * worked; on failure the partly built object is destroyed.
 */
#include "pseudo_terminal.h"

#include <fcntl.h>
#include <termios.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <cstdlib>
#include <cstring>

namespace ostrel::adapter_sim {

namespace {

// Call this right after the failing call, before another one can change errno.
std::string systemError(const char* what) {
    return std::string(what) + ": " + std::strerror(errno);
}

common::Result<> makeRaw(int fd) {
    // The current settings are read first so that those cfmakeraw leaves alone keep their values.
    termios settings{};
    if (tcgetattr(fd, &settings) != 0) return {systemError("tcgetattr")};
    // Raw before anyone reads: the line discipline would otherwise turn CR
    // into LF and echo the stream back into the master.
    cfmakeraw(&settings);
    cfsetspeed(&settings, B115200);
    if (tcsetattr(fd, TCSANOW, &settings) != 0) return {systemError("tcsetattr")};
    return {};
}

}  // namespace

common::Result<std::unique_ptr<PseudoTerminal>> PseudoTerminal::open() {
    std::unique_ptr<PseudoTerminal> pty(new PseudoTerminal());
    // O_NONBLOCK is what keeps write from waiting on a full buffer, and O_NOCTTY keeps the
    // terminal from becoming the process's controlling one.
    pty->master_ = common::FileDescriptor(posix_openpt(O_RDWR | O_NOCTTY | O_NONBLOCK | O_CLOEXEC));
    if (pty->master_.get() < 0) return {.error = systemError("posix_openpt")};
    std::array<char, 128> name{};
    // The slave side cannot be opened until unlockpt has succeeded.
    if (grantpt(pty->master_.get()) != 0 || unlockpt(pty->master_.get()) != 0 ||
        ptsname_r(pty->master_.get(), name.data(), name.size()) != 0) {
        return {.error = systemError("pseudo-terminal setup")};
    }
    pty->slave_path_ = name.data();
    pty->slave_ = common::FileDescriptor(::open(name.data(), O_RDWR | O_NOCTTY | O_CLOEXEC));
    if (pty->slave_.get() < 0) return {.error = systemError(name.data())};
    common::Result<> raw = makeRaw(pty->slave_.get());
    if (!raw.ok()) return {.error = std::move(raw.error)};
    return common::success(std::move(pty));
}

std::size_t PseudoTerminal::write(std::string_view bytes) {
    if (bytes.empty()) return 0;
    const ssize_t written = ::write(master_.get(), bytes.data(), bytes.size());
    // An error, a full buffer included, counts as nothing written.
    return written < 0 ? 0 : static_cast<std::size_t>(written);
}

}  // namespace ostrel::adapter_sim
