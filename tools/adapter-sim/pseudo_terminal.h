#pragma once

#include <memory>
#include <string>
#include <string_view>

#include "common/file_io/file_descriptor.h"
#include "common/result.h"

// The simulated adapter's end of the cable: a pseudo-terminal pair in raw
// mode. The reader opens the slave side (slavePath) as it would open a serial
// device; the simulator writes into the master side.
namespace ostrel::adapter_sim {

class PseudoTerminal final {
public:
    // A new pair, raw, at 115200 baud; the error names the call that failed.
    static common::Result<std::unique_ptr<PseudoTerminal>> open();

    const std::string& slavePath() const { return slave_path_; }

    // Writes without ever blocking. Returns how many bytes went in; the rest
    // are lost, as on a line whose reader has stopped reading.
    std::size_t write(std::string_view bytes);

private:
    PseudoTerminal() = default;

    common::FileDescriptor master_;
    // Held open so that the terminal's settings and buffer outlive readers
    // that open and close it, as a real device node's would.
    common::FileDescriptor slave_;
    std::string slave_path_;
};

}  // namespace ostrel::adapter_sim
