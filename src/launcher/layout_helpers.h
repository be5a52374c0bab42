#pragma once

#include <QMargins>
#include <Qt>

class QPushButton;
class QWidget;

// Small pieces for laying out the launcher's windows: padding around a
// widget inside a grid cell, and widths given in characters.
namespace ostrel::launcher {

// Wraps `child` in a widget with `padding` (left, top, right, bottom, in
// pixels) around it; `alignment` places the child inside the padded area.
QWidget* padded(QWidget* child, const QMargins& padding, Qt::Alignment alignment = {});

// Makes `button` exactly as wide as `chars` characters of its font plus the
// style's margins.
void setWidthInChars(QPushButton* button, int chars);

}  // namespace ostrel::launcher
