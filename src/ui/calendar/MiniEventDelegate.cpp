#include "ui/calendar/MiniEventDelegate.h"

#include "ui/calendar/MiniEventListView.h"
#include "ui/common/Theme.h"

#include <QFontMetrics>
#include <QPainter>

namespace orbit {

int MiniEventDelegate::rowHeight() {
    return QFontMetrics(Theme::current().font(TextStyle::bodySmall)).height() + kGap;
}

void MiniEventDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const {
    const Theme& theme = Theme::current();
    painter->save();
    if (index.data(MiniEventListView::DoneRole).toBool())
        painter->setOpacity(kDoneOpacity);
    const QRect line = option.rect.adjusted(0, 0, 0, -kGap);
    if (option.state & QStyle::State_MouseOver) {
        QColor hover = theme.color(ColorRole::onSurface);
        hover.setAlphaF(0.08f);
        painter->fillRect(line, hover);
    }
    const QFont font = theme.font(TextStyle::bodySmall);
    painter->setFont(font);
    painter->setPen(theme.color(ColorRole::onSurface));
    const QString text =
        QFontMetrics(font).elidedText(index.data(Qt::DisplayRole).toString(), Qt::ElideRight, line.width() - 2);
    painter->drawText(line.adjusted(1, 0, -1, 0), Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine, text);
    painter->restore();
}

QSize MiniEventDelegate::sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const {
    Q_UNUSED(index);
    return {option.rect.width(), rowHeight()};
}

} // namespace orbit
