#pragma once

#include <QStyledItemDelegate>

namespace orbit {

// Paints one event line of the day's list as EventLine draws it, with its gap below.
class MiniEventDelegate : public QStyledItemDelegate {
    Q_OBJECT
public:
    using QStyledItemDelegate::QStyledItemDelegate;

    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override;
    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override;
};

} // namespace orbit
