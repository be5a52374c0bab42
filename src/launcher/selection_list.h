#pragma once

#include <QListWidget>

namespace ostrel::launcher {

// A single-selection list that tells apart the user's selecting from the
// program's. QListWidget's own selection signals fire for both, and they stay
// silent when the user clicks the row that is already selected; the launcher
// wants exactly the user's acts, re-clicks included. The user can change the
// selection only in ways that emit userSelected, with the left button or the
// keys, and never to no row at all.
class SelectionList final : public QListWidget {
    Q_OBJECT
public:
    // `width_chars` and `height_lines` size the list in characters of its font.
    SelectionList(int width_chars, int height_lines, QWidget* parent = nullptr);

    QSize sizeHint() const override;

    // The one selected row, or -1 when none or several are selected.
    int selectedRow() const;
    // Clears the selection and selects `row` (nothing when out of range),
    // without emitting userSelected.
    void selectOnly(int row);

    // Shown in the empty list, e.g. why there is nothing to choose.
    void setPlaceholderText(const QString& text);
    const QString& placeholderText() const { return placeholder_; }

signals:
    // The user pressed on a row, or moved the selection with the mouse or keys.
    void userSelected();

protected:
    QItemSelectionModel::SelectionFlags selectionCommand(const QModelIndex& index,
                                                         const QEvent* event) const override;
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    int width_chars_;
    int height_lines_;
    QString placeholder_;
};

}  // namespace ostrel::launcher
