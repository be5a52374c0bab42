/*
 * Checks the command line, loads the script if there is one, blocks the signals and then hands
 * control to runSimulator. The script has to be in options.plan before the AdapterStream is built
 * from that plan. Exit status 2 means a bad command line or script and 1 means the signals could
 * not be set up; otherwise the simulator's own result is returned.
 */
#include <sys/signalfd.h>

#include <csignal>
#include <iostream>
#include <string>
#include <vector>

#include "adapter_stream.h"
#include "options.h"
#include "play_file.h"
#include "pseudo_terminal.h"
#include "simulator.h"

using namespace ostrel::adapter_sim;

namespace {

// Signals arrive through a descriptor the main loop polls, so no handler
// runs behind the loop's back.
int openSignalFd() {
    sigset_t signals;
    sigemptyset(&signals);
    for (const int signal : {SIGINT, SIGTERM, SIGHUP, SIGUSR1, SIGUSR2})
        sigaddset(&signals, signal);
    // Without blocking, the signals' default action would end the process before the loop could
    // read them from the descriptor.
    if (sigprocmask(SIG_BLOCK, &signals, nullptr) != 0) return -1;
    return signalfd(-1, &signals, SFD_CLOEXEC);
}

bool loadScript(Options& options) {
    if (options.plan.mode != StreamPlan::Mode::play) return true;
    ostrel::common::Result<PlayScript> script = loadPlayFile(options.play_path);
    // A script of waits alone is refused, as it would never send anything. A loading error is
    // kept, since the new text is set only when loading succeeded.
    bool has_packet = false;
    for (const PlayStep& step : script.value) has_packet |= step.kind == PlayStep::Kind::packet;
    if (script.ok() && !has_packet) script.error = options.play_path + ": no packets";
    if (!script.ok()) {
        std::cerr << "ostrel-adapter-sim: " << script.error << '\n';
        return false;
    }
    options.plan.script = std::move(script.value);
    return true;
}

}  // namespace

int main(int argc, char** argv) {
    ostrel::common::Result<Options> parsed =
        parseOptions(std::vector<std::string>(argv + 1, argv + argc));
    if (!parsed.ok()) {
        std::cerr << "ostrel-adapter-sim: " << parsed.error << "\n\n" << usageText();
        return 2;
    }
    Options& options = parsed.value;
    if (options.help) {
        std::cout << usageText();
        return 0;
    }
    if (!loadScript(options)) return 2;
    const ostrel::common::FileDescriptor signal_fd(openSignalFd());
    if (signal_fd.get() < 0) {
        std::cerr << "ostrel-adapter-sim: cannot watch signals\n";
        return 1;
    }
    return runSimulator(options, AdapterStream(options.plan), signal_fd.get());
}
