#pragma once

#include "core/db/records/Plan.h"
#include "core/db/records/PlanCategory.h"

#include <QStyledItemDelegate>

#include <functional>

namespace orbit {

// Paints one plan of the list in its 150-pixel row: the category circle with the first character of the
// category's name, the title fading out when too long, the average rate and time used, the progress
// bar, the next event (or "Completed"), and for the open plan a faint red background and a red arrow.
class PlanListItemDelegate : public QStyledItemDelegate {
    Q_OBJECT
public:
    static constexpr int kRowHeight = 150;
    static constexpr int kDividerIndent = 25;

    using CategoryOf = std::function<PlanCategory(qint64 categoryId)>;
    using SelectedId = std::function<qint64()>;

    PlanListItemDelegate(CategoryOf categoryOf, SelectedId selectedId, QObject* parent = nullptr);

    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override;
    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override;
    bool editorEvent(QEvent* event, QAbstractItemModel* model, const QStyleOptionViewItem& option,
                     const QModelIndex& index) override;

    // The category circle of a row.
    static QRect circleRect(const QRect& row);
    // The first character a person sees (an emoji or a letter with its marks counts as one).
    static QString firstGrapheme(const QString& text);
    // The next-event line: "Completed" for a plan with nothing pending, else its date and time.
    static QString nextEventText(const Plan& plan);

Q_SIGNALS:
    void circleClicked(const QModelIndex& index);

private:
    CategoryOf categoryOf_;
    SelectedId selectedId_;
};

} // namespace orbit
