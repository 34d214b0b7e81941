/*
 * Draws and sizes the rows of the day's list through EventLine, so they match its lines elsewhere.
 */
#include "ui/calendar/MiniEventDelegate.h"

#include "ui/calendar/EventLine.h"
#include "ui/calendar/MiniEventListView.h"

namespace orbit {

void MiniEventDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const {
    // The row height includes the gap, so it is cut off here: a row of 20 leaves 15 for the line.
    EventLine::paint(painter, option.rect.adjusted(0, 0, 0, -EventLine::kGap), index.data(Qt::DisplayRole).toString(),
                     index.data(MiniEventListView::DoneRole).toBool(), option.state & QStyle::State_MouseOver);
}

QSize MiniEventDelegate::sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const {
    Q_UNUSED(index);
    return {option.rect.width(), EventLine::rowHeight()};
}

} // namespace orbit
