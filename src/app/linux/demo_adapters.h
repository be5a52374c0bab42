#pragma once

#include <QTemporaryDir>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "common/console.h"

class QProcess;

namespace ostrel::app {

// Simulated adapters for the four consoles, for trying Ostrel without
// hardware (--demo). Each is the adapter simulator on a pseudo-terminal,
// reached through a link in a private folder under the runtime directory;
// they stop, and the folder goes, when this object is destroyed, and they
// stop with the program if it is killed.
class DemoAdapters final {
public:
    // Starts the simulator `simulator` once per console and waits until each
    // link exists. `runtime_dir` is $XDG_RUNTIME_DIR, or empty for the
    // temporary folder. A simulator that cannot start is reported to
    // `output` and left out.
    DemoAdapters(const std::string& simulator, const std::string& runtime_dir,
                 const common::Output& output);
    ~DemoAdapters();
    DemoAdapters(const DemoAdapters&) = delete;
    DemoAdapters& operator=(const DemoAdapters&) = delete;

    // The device paths of the adapters that run, by console name ("nes",
    // "snes", "n64", "gamecube").
    const std::map<std::string, std::string>& ports() const { return ports_; }

private:
    void waitForLinks(const std::map<std::string, std::string>& links);

    QTemporaryDir folder_;
    std::vector<std::unique_ptr<QProcess>> simulators_;
    std::map<std::string, std::string> ports_;
};

}  // namespace ostrel::app
