#pragma once

#include <fcntl.h>
#include <stdlib.h>
#include <unistd.h>

#include <stdexcept>
#include <string>
#include <string_view>

namespace ostrel::testing {

// A fresh pseudo-terminal: its slave side is a real serial device path that
// QSerialPort opens, alive as long as this object holds the master side,
// where the test plays the adapter.
class PseudoTerminal final {
public:
    PseudoTerminal() {
        master_ = posix_openpt(O_RDWR | O_NOCTTY);
        if (master_ < 0 || grantpt(master_) != 0 || unlockpt(master_) != 0) {
            if (master_ >= 0) ::close(master_);
            throw std::runtime_error("no pseudo-terminal");
        }
        path_ = ptsname(master_);
    }
    ~PseudoTerminal() { ::close(master_); }
    PseudoTerminal(const PseudoTerminal&) = delete;
    PseudoTerminal& operator=(const PseudoTerminal&) = delete;

    const std::string& path() const { return path_; }

    // Sends bytes as the adapter does; throws when not all of them go out.
    void send(std::string_view bytes) const {
        if (::write(master_, bytes.data(), bytes.size()) != ssize_t(bytes.size())) {
            throw std::runtime_error("short write to the pseudo-terminal");
        }
    }

private:
    int master_ = -1;
    std::string path_;
};

}  // namespace ostrel::testing
