#pragma once

#include <QStyledItemDelegate>

#include <functional>

namespace orbit {

// A row of the list pickers: a check mark, opaque for the chosen list and faint for the others, then
// the list's name in one line, with a thin rule below.
class ListPickerDelegate : public QStyledItemDelegate {
    Q_OBJECT
public:
    // `isChosen` tells whether a list id is the picker's choice.
    explicit ListPickerDelegate(std::function<bool(qint64 listId)> isChosen, QObject* parent = nullptr);

    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override;
    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override;

    // The id each row carries.
    static constexpr int kListIdRole = Qt::UserRole + 100;

private:
    std::function<bool(qint64)> isChosen_;
};

} // namespace orbit
