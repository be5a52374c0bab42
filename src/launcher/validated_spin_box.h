#pragma once

#include <QSpinBox>
#include <string_view>

namespace ostrel::launcher {

// A spin box whose every typed or pasted edit must pass `rule`; a refused
// edit leaves the text as it was. The arrows step by 1 and stop at the
// range's ends.
class ValidatedSpinBox final : public QSpinBox {
    Q_OBJECT
public:
    using Rule = bool (*)(std::string_view text);

    // `width_chars`: how many characters of its font the text field shows.
    ValidatedSpinBox(int minimum, int maximum, Rule rule, int width_chars,
                     QWidget* parent = nullptr);

    QValidator::State validate(QString& input, int& pos) const override;
    int valueFromText(const QString& text) const override;
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override { return sizeHint(); }

private:
    Rule rule_;
    int width_chars_;
};

}  // namespace ostrel::launcher
