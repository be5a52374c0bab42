#pragma once

#include "adapter_stream.h"
#include "options.h"

// The simulator's run: plugs the device in, streams until stopped, and plugs
// and unplugs it on schedule or on request.
namespace ostrel::adapter_sim {

// `signal_fd` is a signalfd for SIGINT, SIGTERM (stop), SIGUSR1 (unplug) and
// SIGUSR2 (replug), with those signals blocked. Returns the exit status; the
// link is removed on every way out.
int runSimulator(const Options& options, AdapterStream stream, int signal_fd);

}  // namespace ostrel::adapter_sim
