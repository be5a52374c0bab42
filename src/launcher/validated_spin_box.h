#pragma once

#include <QSpinBox>
#include <functional>

namespace ostrel::launcher {

// A spin box whose every typed or pasted edit must be digits whose value
// lies in its range (digitsInRange); a refused edit leaves the text as it
// was and is told to `on_refused` with the text it would have made. The
// arrows step by 1 and stop at the range's ends.
class ValidatedSpinBox final : public QSpinBox {
    Q_OBJECT
public:
    using RefusalHandler = std::function<void(const QString& refused_text)>;

    // `width_chars`: how many characters of its font the text field shows.
    ValidatedSpinBox(int minimum, int maximum, int width_chars, QWidget* parent = nullptr);

    void setRefusalHandler(RefusalHandler on_refused) { on_refused_ = std::move(on_refused); }

    QValidator::State validate(QString& input, int& pos) const override;
    int valueFromText(const QString& text) const override;
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override { return sizeHint(); }

private:
    int width_chars_;
    RefusalHandler on_refused_;
};

}  // namespace ostrel::launcher
