#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

#include "common/game_console/game_console.h"
#include "link/micros.h"

namespace ostrel::display {

// How long packets of another console must keep coming before it is said.
inline constexpr link::Micros MISMATCH_US = 1'000'000;

// Watches the lengths of the controller packets for those of a console
// other than the skin's. A packet of the skin's own length ends a mismatch;
// lengths of no console (stray lines) are ignored.
class PacketLengthWatch final {
public:
    explicit PacketLengthWatch(common::Console skin_console);

    void observe(std::size_t length, link::Micros arrival_us);

    // The length the adapter has kept sending instead of the skin's for at
    // least MISMATCH_US of arrivals; none otherwise.
    std::optional<std::size_t> mismatchedLength() const;

    // "The adapter sends SNES packets (16 bits); the skin expects NES (8
    // bits)", for the mismatched length.
    std::string describe(std::size_t sent_length) const;

private:
    std::size_t expected_;
    std::size_t seen_length_ = 0;
    std::optional<link::Micros> since_us_;
    link::Micros latest_us_ = 0;
};

}  // namespace ostrel::display
