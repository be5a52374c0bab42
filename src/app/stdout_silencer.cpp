#include "stdout_silencer.h"

#include <fcntl.h>
#include <unistd.h>

#include <cstdio>
#include <iostream>

namespace ostrel::app {

StdoutSilencer::StdoutSilencer() {
    std::fflush(stdout);
    std::cout.flush();
    saved_fd_ = ::dup(STDOUT_FILENO);
    const int null_fd = ::open("/dev/null", O_WRONLY | O_CLOEXEC);
    if (saved_fd_ < 0 || null_fd < 0) {
        // Without a spare descriptor we would rather keep the banners than lose the console.
        if (null_fd >= 0) ::close(null_fd);
        if (saved_fd_ >= 0) ::close(saved_fd_);
        saved_fd_ = -1;
        return;
    }
    ::dup2(null_fd, STDOUT_FILENO);
    ::close(null_fd);
}

StdoutSilencer::~StdoutSilencer() {
    restore();
}

void StdoutSilencer::restore() {
    if (saved_fd_ < 0) return;
    std::fflush(stdout);
    std::cout.flush();
    ::dup2(saved_fd_, STDOUT_FILENO);
    ::close(saved_fd_);
    saved_fd_ = -1;
}

}  // namespace ostrel::app
