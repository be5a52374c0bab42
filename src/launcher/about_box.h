#pragma once

#include <QString>

class QMessageBox;
class QWidget;

namespace ostrel::launcher {

// The About box's six lines: name and version, an empty line, what the
// program does, the web page, an empty line, where to report issues.
QString aboutText();

// Shows the About box over `parent` and returns at once; the box holds the
// application's input until it is dismissed and then deletes itself.
QMessageBox* about(QWidget* parent);

}  // namespace ostrel::launcher
