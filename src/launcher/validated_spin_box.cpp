/*
 * A spin box that checks each edit with digitsInRange() before it reaches the value, and sizes
 * itself by a number of characters.
 */
#include "validated_spin_box.h"

#include <QLineEdit>
#include <QStyle>
#include <QStyleOptionSpinBox>

#include "settings_validators.h"

namespace ostrel::launcher {

ValidatedSpinBox::ValidatedSpinBox(int minimum, int maximum, int width_chars, QWidget* parent)
    : QSpinBox(parent), width_chars_(width_chars) {
    setRange(minimum, maximum);
    setSingleStep(1);
    setWrapping(false);
    // The value follows each accepted keystroke, as the text does.
    setKeyboardTracking(true);
}

QValidator::State ValidatedSpinBox::validate(QString& input, int& /*pos*/) const {
    if (digitsInRange(input.toStdString(), minimum(), maximum())) return QValidator::Acceptable;
    if (on_refused_) on_refused_(input);
    // Invalid, not Intermediate, makes Qt refuse the edit; empty text is refused too.
    return QValidator::Invalid;
}

int ValidatedSpinBox::valueFromText(const QString& text) const {
    // Accepted text is digits only, with no prefix or suffix to strip, and "08" reads as 8.
    return text.toInt();
}

QSize ValidatedSpinBox::sizeHint() const {
    // Applies the style's font first, since the width is measured from it.
    ensurePolished();
    const QFontMetrics metrics = fontMetrics();
    QSize text_size(metrics.horizontalAdvance(QLatin1Char('0')) * width_chars_,
                    lineEdit()->sizeHint().height());
    QStyleOptionSpinBox option;
    initStyleOption(&option);
    return style()->sizeFromContents(QStyle::CT_SpinBox, &option, text_size, this);
}

}  // namespace ostrel::launcher
