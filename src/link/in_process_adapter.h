#pragma once

#include <optional>
#include <string>

#include "adapter_stream.h"
#include "common/game_console/game_console.h"
#include "input_source.h"

// A simulated adapter inside the program: the adapter simulator's own
// demonstration stream (tools/adapter-sim), read as an input source with no
// port and no pseudo-terminal, for --demo where there are none (Windows).
namespace ostrel::link {

// "Simulated NES adapter", as the device list shows it and Go opens it.
std::string simulatedAdapterName(common::Console console);
// The console of the simulated adapter named `name`; none for other names.
std::optional<common::Console> simulatedAdapterNamed(const std::string& name);

class InProcessAdapter final : public InputSource {
public:
    // The demonstration starts at `start_us` on the loop's clock.
    InProcessAdapter(common::Console console, Micros start_us);

    // The packets of every poll due by `now_us`, as one chunk: a poll's
    // packet is whole at once, as the loop would see it a line time later.
    SourceRead read(Micros now_us) override;
    int descriptor() const override { return -1; }
    // The next poll.
    std::optional<Micros> wakeAt() const override { return next_poll_us_; }
    bool connected() const override { return true; }

private:
    adapter_sim::AdapterStream stream_;
    Micros start_us_;
    Micros next_poll_us_;
    bool first_ = true;
};

}  // namespace ostrel::link
