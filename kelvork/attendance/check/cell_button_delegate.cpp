/*
 * Paints each cell's value in a narrowed rectangle and draws a style push button in a square at
 * the cell's right edge. A left-button release inside that square becomes the clicked signal, and
 * every other event goes to the base delegate.
 */
#include "cell_button_delegate.h"

#include <QApplication>
#include <QMouseEvent>
#include <QPainter>

namespace kelvork::check {

QRect CellButtonDelegate::buttonRect(const QRect& cell)
{
    // The side is the cell height capped at 20. For a 30-pixel-high cell spanning x 100 to 199,
    // this gives a 20 by 20 square at x 180 to 199, five pixels below the top.
    const int side = std::min(cell.height(), 20);
    return QRect(cell.right() - side + 1, cell.top() + (cell.height() - side) / 2, side, side);
}

void CellButtonDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option,
                               const QModelIndex& index) const
{
    QStyleOptionViewItem text = option;
    text.rect.setRight(buttonRect(option.rect).left() - 1); // the value stays clear of the button
    QStyledItemDelegate::paint(painter, text, index);
    QStyleOptionButton button;
    button.rect = buttonRect(option.rect);
    button.text = QStringLiteral("...");
    button.state = QStyle::State_Enabled | QStyle::State_Raised;
    const QWidget* widget = option.widget;
    // The view's own style is used when there is a widget, so the button matches the view;
    // otherwise the application style is used.
    QStyle* style = widget ? widget->style() : QApplication::style();
    style->drawControl(QStyle::CE_PushButton, &button, painter, widget);
}

bool CellButtonDelegate::editorEvent(QEvent* event, QAbstractItemModel* model,
                                     const QStyleOptionViewItem& option, const QModelIndex& index)
{
    if (event->type() == QEvent::MouseButtonRelease) {
        const auto* mouse = static_cast<QMouseEvent*>(event);
        if (mouse->button() == Qt::LeftButton &&
            buttonRect(option.rect).contains(mouse->position().toPoint())) {
            Q_EMIT clicked(index);
            // Returning true consumes the release, so the base delegate does not also act on it.
            return true;
        }
    }
    return QStyledItemDelegate::editorEvent(event, model, option, index);
}

} // namespace kelvork::check
