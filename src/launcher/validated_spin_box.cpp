#include "validated_spin_box.h"

#include <QLineEdit>
#include <QStyle>
#include <QStyleOptionSpinBox>

namespace ostrel::launcher {

ValidatedSpinBox::ValidatedSpinBox(int minimum, int maximum, Rule rule, int width_chars,
                                   QWidget* parent)
    : QSpinBox(parent), rule_(rule), width_chars_(width_chars) {
    setRange(minimum, maximum);
    setSingleStep(1);
    setWrapping(false);
    // The value follows each accepted keystroke, as the text does.
    setKeyboardTracking(true);
}

QValidator::State ValidatedSpinBox::validate(QString& input, int& /*pos*/) const {
    return rule_(input.toStdString()) ? QValidator::Acceptable : QValidator::Invalid;
}

int ValidatedSpinBox::valueFromText(const QString& text) const {
    return text.toInt();
}

QSize ValidatedSpinBox::sizeHint() const {
    ensurePolished();
    const QFontMetrics metrics = fontMetrics();
    QSize text_size(metrics.horizontalAdvance(QLatin1Char('0')) * width_chars_,
                    lineEdit()->sizeHint().height());
    QStyleOptionSpinBox option;
    initStyleOption(&option);
    return style()->sizeFromContents(QStyle::CT_SpinBox, &option, text_size, this);
}

}  // namespace ostrel::launcher
