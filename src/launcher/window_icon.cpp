#include "window_icon.h"

#include <QIcon>
#include <QWidget>

#include "common/paths.h"

namespace ostrel::launcher {

void setIcon(QWidget* window) {
    window->setWindowIcon(QIcon(QString::fromStdString(common::resource_path("icon.ico"))));
}

}  // namespace ostrel::launcher
