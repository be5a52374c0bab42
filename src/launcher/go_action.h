#pragma once

#include <string>

#include "common/console.h"
#include "config/config.h"
#include "handover.h"

class QLabel;

namespace ostrel::launcher {

class PortWatch;

// The window's selection at the moment Go is pressed.
struct GoSelection {
    std::string port;  // the device box's text
    std::string type;  // the controller box's text
    skin::Skin* skin = nullptr;
    const skin::Background* background = nullptr;
    bool show_counters = false;
};

// What pressing Go does: finds the chosen device, claims and opens its port,
// saves the selection and fills the hand-over. Every failure is reported on
// the console and in the status line under Go, naming the port or file and
// the fix, and leaves nothing in the hand-over.
class GoAction {
public:
    GoAction(config::Config& cfg, Handover& handover, PortWatch& port_watch, QLabel* status,
             common::Output output, std::string profile);

    // True when the hand-over is complete and the launcher may close.
    bool run(const GoSelection& selection);

    // The console keeps its line, as every error of the program has one; the
    // status line under Go is where a user without a console looks.
    void reportFailure(const std::string& message);

private:
    bool findDevice(const std::string& port);
    bool claimSelectedPort();
    bool openSelectedPort();
    bool saveSelection(const std::string& type);
    void drop();

    config::Config& cfg_;
    Handover& handover_;
    PortWatch& port_watch_;
    QLabel* status_;
    common::Output output_;
    std::string profile_;
};

}  // namespace ostrel::launcher
