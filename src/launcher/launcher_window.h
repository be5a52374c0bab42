#pragma once

#include <QMainWindow>
#include <string>
#include <vector>

#include "config/config.h"
#include "handover.h"

namespace ostrel::launcher {

struct LauncherOptions {
    std::string program_dir;               // holds the skins tree
    std::vector<std::string> extra_ports;  // device paths given with --port
    bool go = false;                       // press Go once the selection is restored
};

// The selection window. Construction only creates the empty main window
// (title, icon comes later); build() adds its contents, loads the skins and
// restores the last selection, in the program's start-up order.
class LauncherWindow final : public QMainWindow {
    Q_OBJECT
public:
    LauncherWindow(config::Config& cfg, Handover& handover);
    void build(const LauncherOptions& options);

private:
    config::Config& cfg_;
    Handover& handover_;
};

// Gives a toolkit window the program icon from icon.ico in the resource directory.
void setIcon(QWidget* window);

}  // namespace ostrel::launcher
