#pragma once

#include <string>

class QWidget;

namespace ostrel::launcher {

// Gives a toolkit window the program icon from `icon_file` (icon.ico among
// the resources). A missing or unreadable icon leaves the toolkit's default.
void setIcon(QWidget* window, const std::string& icon_file);

}  // namespace ostrel::launcher
