/*
 * Lists the lists of one kanban, live, and remembers the one clicked or activated. The model
 * supplies names and ids by role, while the choice stays in selected_, which the delegate asks
 * about through a callback. The stack shows page 0 when there are no rows and page 1 otherwise.
 */
#include "ui/kanban/KbListPickerView.h"

#include "core/db/AppDatabase.h"
#include "core/db/LiveListModel.h"
#include "core/db/dao/KbListDao.h"
#include "ui/common/UnavailableView.h"
#include "ui/kanban/ListPickerDelegate.h"

#include <QListView>
#include <QStackedLayout>

namespace orbit {

KbListPickerView::KbListPickerView(qint64 kanbanId, QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("kbListPickerView"));
    stack_ = new QStackedLayout(this);
    stack_->addWidget(UnavailableView::nothing(this));
    view_ = new QListView(this);
    view_->setObjectName(QStringLiteral("listPickerRows"));
    view_->setFrameShape(QFrame::NoFrame);
    view_->setMouseTracking(true);
    view_->setUniformItemSizes(true);
    lists_ = new LiveListModel<KbList, qint64>(AppDatabase::instance().kbListDao().watchForKanban(kanbanId), this);
    lists_->setDataOf([](const KbList& list, int role) -> QVariant {
        if (role == Qt::DisplayRole)
            return list.name;
        if (role == ListPickerDelegate::kListIdRole)
            return list.id;
        return {};
    });
    view_->setModel(lists_);
    view_->setItemDelegate(new ListPickerDelegate([this](qint64 id) { return selected_ == id; }, view_));
    stack_->addWidget(view_);
    auto choose = [this](const QModelIndex& index) {
        if (!index.isValid())
            return;
        // The choice is kept as an id, not a row, so it stays with its list when rows move.
        selected_ = lists_->record(index).id;
        // The choice is not model data, so no change signal repaints the rows; this does.
        view_->viewport()->update();
    };
    connect(view_, &QListView::clicked, this, choose);
    connect(view_, &QListView::activated, this, choose);
    auto showRows = [this] { stack_->setCurrentIndex(lists_->rowCount() > 0 ? 1 : 0); };
    connect(lists_, &LiveListModelBase::resultApplied, this, showRows);
    // Covers the state before the first result reported to this view.
    showRows();
}

} // namespace orbit
