#include "launcher_window.h"

#include <QIcon>

#include "common/paths.h"
#include "common/version.h"
#include "skin/discovery.h"

namespace ostrel::launcher {

LauncherWindow::LauncherWindow(config::Config& cfg, Handover& handover)
    : cfg_(cfg), handover_(handover) {
    setWindowTitle(QString("Ostrel - %1").arg(VERSION));
}

void LauncherWindow::build(const LauncherOptions& options) {
    setIcon(this);
    handover_.skins = skin::discoverSkins(options.program_dir);
    setFixedSize(sizeHint());
}

void setIcon(QWidget* window) {
    window->setWindowIcon(QIcon(QString::fromStdString(common::resource_path("icon.ico"))));
}

}  // namespace ostrel::launcher
