#pragma once

#include <QStyledItemDelegate>

namespace orbit {

// Paints one event line of a day: small text on one line cut with an ellipsis, a done event at 60 %
// opacity, and a 5-pixel gap below.
class MiniEventDelegate : public QStyledItemDelegate {
    Q_OBJECT
public:
    using QStyledItemDelegate::QStyledItemDelegate;

    static constexpr int kGap = 5;
    static constexpr qreal kDoneOpacity = 0.6;
    // The height of one line with its gap.
    static int rowHeight();

    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override;
    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override;
};

} // namespace orbit
