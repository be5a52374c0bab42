/*
 * Loads an icon file and sets it as a widget's window icon.
 */
#include "window_icon.h"

#include <QIcon>
#include <QWidget>

namespace ostrel::launcher {

void setIcon(QWidget* window, const std::string& icon_file) {
    window->setWindowIcon(QIcon(QString::fromStdString(icon_file)));
}

}  // namespace ostrel::launcher
