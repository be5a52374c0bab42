#pragma once

#include <optional>
#include <string>
#include <string_view>

// The simulated adapter's end of the cable: a pseudo-terminal pair in raw
// mode. The reader opens the slave side (slavePath) as it would open a serial
// device; the simulator writes into the master side.
namespace ostrel::adapter_sim {

// Owns one file descriptor.
class UniqueFd final {
public:
    UniqueFd() = default;
    explicit UniqueFd(int fd) : fd_(fd) {}
    UniqueFd(UniqueFd&& other) noexcept : fd_(other.release()) {}
    UniqueFd& operator=(UniqueFd&& other) noexcept;
    UniqueFd(const UniqueFd&) = delete;
    UniqueFd& operator=(const UniqueFd&) = delete;
    ~UniqueFd();

    int get() const { return fd_; }
    int release();

private:
    int fd_ = -1;
};

class PseudoTerminal final {
public:
    // A new pair, raw, at 115200 baud. Nothing (and `error` set) on failure.
    static std::optional<PseudoTerminal> open(std::string& error);

    const std::string& slavePath() const { return slave_path_; }

    // Writes without ever blocking. Returns how many bytes went in; the rest
    // are lost, as on a line whose reader has stopped reading.
    std::size_t write(std::string_view bytes);

private:
    PseudoTerminal() = default;

    UniqueFd master_;
    // Held open so that the terminal's settings and buffer outlive readers
    // that open and close it, as a real device node's would.
    UniqueFd slave_;
    std::string slave_path_;
};

}  // namespace ostrel::adapter_sim
