#pragma once

class QWidget;

namespace ostrel::launcher {

// Gives a toolkit window the program icon from icon.ico in the resource
// directory. A missing or unreadable icon leaves the toolkit's default icon.
void setIcon(QWidget* window);

}  // namespace ostrel::launcher
