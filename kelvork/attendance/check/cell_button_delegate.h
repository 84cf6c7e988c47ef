#pragma once
// A read-only grid column with a small "..." button at the right of each cell: a click on the
// button reports the cell; the value itself is never edited in the grid.
//
//   auto* button = new CellButtonDelegate(grid);
//   grid->setItemDelegateForColumn(11, button);
//   connect(button, &CellButtonDelegate::clicked, this, [this](const QModelIndex&) { ... });

#include <QStyledItemDelegate>

namespace kelvork::check {

class CellButtonDelegate : public QStyledItemDelegate {
    Q_OBJECT
public:
    using QStyledItemDelegate::QStyledItemDelegate;

    // Where the button of a cell at `cell` stands: a square at its right end.
    static QRect buttonRect(const QRect& cell);

    void paint(QPainter* painter, const QStyleOptionViewItem& option,
               const QModelIndex& index) const override;
    QWidget* createEditor(QWidget*, const QStyleOptionViewItem&, const QModelIndex&) const override
    {
        return nullptr;
    }

Q_SIGNALS:
    // The button of the cell `index` (an index of the view's model) was clicked.
    void clicked(const QModelIndex& index);

protected:
    bool editorEvent(QEvent* event, QAbstractItemModel* model, const QStyleOptionViewItem& option,
                     const QModelIndex& index) override;
};

} // namespace kelvork::check
