/*
 * Extends QListWidget with a size given in characters, a text for the empty list and a signal for
 * the user's own selecting. The input handlers let the base class act first and then decide on
 * userSelected: a press by where it landed, moves and keys by comparing the selection before and
 * after. selectionCommand() limits what those base handlers may do to the selection, while
 * selectOnly() bypasses it and emits nothing.
 */
#include "selection_list.h"

#include <QMouseEvent>
#include <QPainter>
#include <QStyle>
#include <QStyleOptionViewItem>

namespace ostrel::launcher {

SelectionList::SelectionList(int width_chars, int height_lines, QWidget* parent)
    : QListWidget(parent), width_chars_(width_chars), height_lines_(height_lines) {
    setSelectionMode(QAbstractItemView::SingleSelection);
    setUniformItemSizes(true);
}

QSize SelectionList::sizeHint() const {
    // Measures a row from a made-up item, so the hint does not depend on the list having entries.
    // Without HasDisplay the style would leave the text out of the height.
    QStyleOptionViewItem option;
    initViewItemOption(&option);
    option.text = QStringLiteral("0");
    option.features |= QStyleOptionViewItem::HasDisplay;
    const int row_height =
        style()->sizeFromContents(QStyle::CT_ItemViewItem, &option, QSize(), this).height();
    const int text_width = fontMetrics().horizontalAdvance(QLatin1Char('0')) * width_chars_;
    const int frame = 2 * frameWidth();
    // With digits 8 pixels wide, rows 18 high and a 1-pixel frame, 20 characters by 10 lines give
    // 162 by 182.
    return {text_width + frame, row_height * height_lines_ + frame};
}

int SelectionList::selectedRow() const {
    const QList<QListWidgetItem*> selected = selectedItems();
    if (selected.size() != 1) return -1;
    return row(selected.first());
}

void SelectionList::selectOnly(int row) {
    // Clearing comes before the range check, so -1, which selectedRow() returns for no selection,
    // leaves nothing selected.
    clearSelection();
    if (row < 0 || row >= count()) return;
    setCurrentRow(row, QItemSelectionModel::ClearAndSelect);
}

void SelectionList::setPlaceholderText(const QString& text) {
    placeholder_ = text;
    // The text is painted on the viewport, so that is the widget to repaint.
    viewport()->update();
}

// A press beside the rows, and a Ctrl+click or Ctrl+Space on the selected
// row, would leave no row selected; they keep the selection instead.
QItemSelectionModel::SelectionFlags SelectionList::selectionCommand(const QModelIndex& index,
                                                                    const QEvent* event) const {
    if (!index.isValid()) return QItemSelectionModel::NoUpdate;
    const QItemSelectionModel::SelectionFlags command = QListWidget::selectionCommand(index, event);
    // A plain click yields ClearAndSelect, which shares no bit with these two and passes through.
    if (command & (QItemSelectionModel::Deselect | QItemSelectionModel::Toggle)) {
        return QItemSelectionModel::NoUpdate;
    }
    return command;
}

void SelectionList::paintEvent(QPaintEvent* event) {
    QListWidget::paintEvent(event);
    if (count() > 0 || placeholder_.isEmpty()) return;
    QPainter painter(viewport());
    painter.setPen(palette().color(QPalette::PlaceholderText));
    painter.drawText(viewport()->rect().adjusted(6, 6, -6, -6), Qt::AlignCenter | Qt::TextWordWrap,
                     placeholder_);
}

// Only the left button selects: the others would change the selection
// without the handlers that keep the other list and the label in step.
void SelectionList::mousePressEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton) {
        event->accept();
        return;
    }
    QListWidget::mousePressEvent(event);
    // Tests for a row under the pointer, not for a change, so pressing the selected row again
    // still emits.
    if (itemAt(event->position().toPoint())) emit userSelected();
}

void SelectionList::mouseMoveEvent(QMouseEvent* event) {
    const QList<QListWidgetItem*> before = selectedItems();
    QListWidget::mouseMoveEvent(event);
    // Dragging from row 2 to row 3 emits once; further moves within row 3 change nothing and stay
    // silent.
    if (selectedItems() != before) emit userSelected();
}

void SelectionList::keyPressEvent(QKeyEvent* event) {
    const QList<QListWidgetItem*> before = selectedItems();
    QListWidget::keyPressEvent(event);
    // A key that leaves the selection as it was, such as Up on the first row, emits nothing.
    if (selectedItems() != before) emit userSelected();
}

}  // namespace ostrel::launcher
