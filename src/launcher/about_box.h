#pragma once

#include <QString>
#include <string>

class QMessageBox;
class QWidget;

namespace ostrel::launcher {

// The About box's lines: name and version, what the program does, its
// licence, and where its documentation is (`doc_dir`; empty for a copy run
// from its build folder, whose documentation is in the source tree).
QString aboutText(const QString& doc_dir);

// Shows the About box over `parent`, with the program's icon (`icon_file`,
// icon.png among the resources) and no minimise or maximise buttons, and
// returns at once; the box holds the application's input until it is
// dismissed and then deletes itself.
QMessageBox* about(QWidget* parent, const QString& doc_dir, const std::string& icon_file);

}  // namespace ostrel::launcher
