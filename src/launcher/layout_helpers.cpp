/*
 * Helpers that wrap a widget in padding and size a button in characters, using Qt's layouts and
 * the button's current style.
 */
#include "layout_helpers.h"

#include <QHBoxLayout>
#include <QPushButton>
#include <QStyle>
#include <QStyleOptionButton>
#include <QWidget>

namespace ostrel::launcher {

QWidget* padded(QWidget* child, const QMargins& padding, Qt::Alignment alignment) {
    auto* wrapper = new QWidget;
    auto* layout = new QHBoxLayout(wrapper);
    layout->setContentsMargins(padding);
    layout->setSpacing(0);
    layout->addWidget(child, 0, alignment);
    return wrapper;
}

void setWidthInChars(QPushButton* button, int chars) {
    QStyleOptionButton option;
    option.initFrom(button);
    option.text = button->text();
    const QFontMetrics metrics = button->fontMetrics();
    // The digit 0 sets the character width: 10 characters at 8 pixels each ask for 80 pixels,
    // before the style adds its margins.
    const QSize text_size(metrics.horizontalAdvance(QLatin1Char('0')) * chars, metrics.height());
    const int width = button->style()
                          ->sizeFromContents(QStyle::CT_PushButton, &option, text_size, button)
                          .width();
    // A later font or style change does not update this width.
    button->setFixedWidth(width);
}

}  // namespace ostrel::launcher
