/*
 * Paints one picker row and gives its size. The chosen row is not stored here: each paint reads
 * the row's id from the model and asks the callback, so a changed choice shows only once the view
 * repaints.
 */
#include "ui/kanban/ListPickerDelegate.h"

#include "ui/common/Theme.h"
#include "ui/kanban/BoardPainting.h"

#include <QPainter>

namespace orbit {

namespace {
constexpr int kRowHeight = 48;
constexpr int kIconPixels = 24;
} // namespace

ListPickerDelegate::ListPickerDelegate(std::function<bool(qint64)> isChosen, QObject* parent)
    : QStyledItemDelegate(parent), isChosen_(std::move(isChosen)) {}

void ListPickerDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const {
    const Theme& theme = Theme::current();
    painter->save();
    const QRect rect = option.rect;
    // Focus wins over hover, so a focused row under the mouse gets the focus colour.
    if (option.state & QStyle::State_HasFocus)
        painter->fillRect(rect, theme.color(ColorRole::secondaryContainer));
    else if (option.state & QStyle::State_MouseOver)
        painter->fillRect(rect, theme.color(ColorRole::surfaceVariant));
    const bool chosen = isChosen_(index.data(kListIdRole).toLongLong());
    const QColor ink = theme.color(ColorRole::onSurface);
    // Opacity affects all later drawing, so it goes back to 1.0 before the name and the rule are
    // drawn.
    painter->setOpacity(chosen ? 1.0 : 0.1);
    painter->drawPixmap(
        rect.left() + Theme::kSpace4, rect.top() + (rect.height() - kIconPixels) / 2,
        BoardPainting::icon(QStringLiteral("check"), ink, kIconPixels, painter->device()->devicePixelRatioF()));
    painter->setOpacity(1.0);
    painter->setPen(ink);
    painter->setFont(theme.font(TextStyle::bodyLarge));
    // The text starts after margin, icon and margin, and stops one margin short of the right edge,
    // where the name is elided.
    const QRect textRect = rect.adjusted(Theme::kSpace4 * 2 + kIconPixels, 0, -Theme::kSpace4, 0);
    const QString name = index.data(Qt::DisplayRole).toString();
    painter->drawText(textRect, Qt::AlignVCenter | Qt::AlignLeft,
                      painter->fontMetrics().elidedText(name, Qt::ElideRight, textRect.width()));
    painter->setPen(theme.color(ColorRole::outlineVariant));
    painter->drawLine(rect.bottomLeft(), rect.bottomRight());
    painter->restore();
}

QSize ListPickerDelegate::sizeHint(const QStyleOptionViewItem& option, const QModelIndex&) const {
    return {option.rect.width(), kRowHeight};
}

} // namespace orbit
