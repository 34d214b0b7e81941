/*
 * Keeps a live list of the plans that pass the model's filters and ties it to the model's selected
 * plan. reload() starts a query, and each result it delivers picks the list or the empty page and
 * then marks the selected row. Clicks and key moves go the other way: they only change the
 * selection in the model, and showSelection() brings the list in line with it. The row actions
 * take a row number, check it against the present rows and read the record before a dialog opens,
 * so they hold no row or index while the dialog is up.
 */
#include "ui/plan/PlanListView.h"

#include "core/db/AppDatabase.h"
#include "core/db/dao/PlanDao.h"
#include "core/plan/PlanTaskService.h"
#include "ui/common/ActionGuard.h"
#include "ui/common/ContextMenu.h"
#include "ui/common/Prompts.h"
#include "ui/common/Theme.h"
#include "ui/common/UnavailableView.h"
#include "ui/common/UndoOffer.h"
#include "ui/plan/PlanCategoryView.h"
#include "ui/plan/PlanListItemDelegate.h"

#include <QKeyEvent>
#include <QListView>
#include <QMenu>
#include <QPointer>
#include <QPropertyAnimation>
#include <QScrollBar>
#include <QStackedLayout>
#include <QTimer>

namespace orbit {

namespace {

constexpr int kScrollDelayMs = 100;
constexpr int kScrollMs = 300;

class PlanList : public QListView {
public:
    using QListView::QListView;
    std::function<void(const QModelIndex&)> onNavigated;

protected:
    void keyPressEvent(QKeyEvent* event) override {
        // Comparing the index before and after the base class handles the key means a key that
        // moves nothing, such as Up on the first row, reports nothing.
        const QModelIndex before = currentIndex();
        QListView::keyPressEvent(event);
        if (currentIndex() != before && currentIndex().isValid() && onNavigated)
            onNavigated(currentIndex());
    }
};

} // namespace

PlanListView::PlanListView(PlanModel::Handle model, CategoryOf categoryOf, QWidget* parent)
    : QWidget(parent), model_(std::move(model)), categoryOf_(std::move(categoryOf)) {
    setObjectName(QStringLiteral("planListView"));
    stack_ = new QStackedLayout(this);
    list_ = new PlanList(this);
    list_->setObjectName(QStringLiteral("planList"));
    list_->setFrameShape(QFrame::NoFrame);
    // Lets the view measure one row for all, which holds because the delegate gives each the same
    // height.
    list_->setUniformItemSizes(true);
    // In this mode the scroll bar counts pixels; scrollToSelection() computes its target in pixels
    // and depends on it.
    list_->setVerticalScrollMode(QAbstractItemView::ScrollPerPixel);
    list_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // The open plan is marked by the delegate from the model's selection, so the view's own
    // selection stays off and its current index serves the keyboard.
    list_->setSelectionMode(QAbstractItemView::NoSelection);
    list_->setMouseTracking(true);
    list_->setStyleSheet(QStringLiteral("QListView { background: transparent; }"));
    list_->setAccessibleName(tr("Plans"));
    // The delegate gets a weak pointer so that it does not keep the model alive; once the model is
    // gone, no row is marked.
    std::weak_ptr<PlanModel> weakModel = model_;
    delegate_ = new PlanListItemDelegate(
        categoryOf_,
        [weakModel] {
            const auto model = weakModel.lock();
            return model ? model->selectedPlanId() : PlanModel::kNoSelection;
        },
        list_);
    list_->setItemDelegate(delegate_);
    plans_ = new LiveListModel<Plan>(nullptr, this);
    // Gives a screen reader the title and the next event, such as "Trip, Completed", since the row
    // is painted and has no text of its own to read. Other roles get an empty value here.
    plans_->setDataOf([](const Plan& plan, int role) -> QVariant {
        if (role == Qt::AccessibleTextRole)
            return QVariant(plan.title + QStringLiteral(", ") + PlanListItemDelegate::nextEventText(plan));
        return QVariant();
    });
    list_->setModel(plans_);
    stack_->addWidget(list_);
    empty_ = new UnavailableView(QStringLiteral("event_note"), tr("Nothing"),
                                 tr("Click + to create plan in the upper-right corner of the page"), 300, this);
    empty_->setObjectName(QStringLiteral("planListEmpty"));
    stack_->addWidget(empty_);

    scroll_ = new QPropertyAnimation(list_->verticalScrollBar(), "value", this);
    scroll_->setDuration(kScrollMs);
    scroll_->setEasingCurve(QEasingCurve::OutCubic);

    // The page is chosen first, so the list is already the visible page when the selection is
    // marked and the scroll is scheduled.
    connect(plans_, &LiveListModelBase::resultApplied, this, [this] {
        showState();
        showSelection();
    });
    connect(plans_, &LiveListModelBase::failed, this, [this](const QString& error) {
        Q_UNUSED(error);
        showState();
    });
    // A click opens the plan; so does moving the current row with the keyboard.
    connect(list_, &QListView::clicked, this, [this](const QModelIndex& index) {
        if (index.isValid())
            model_->selectPlan(plans_->record(index).id);
    });
    // Only the person moving the current row opens another plan; it also moves when rows come and go
    // under it (a sync, a plan leaving the filter), which must not change the open plan.
    static_cast<PlanList*>(list_)->onNavigated = [this](const QModelIndex& current) {
        model_->selectPlan(plans_->record(current).id);
    };
    connect(delegate_, &PlanListItemDelegate::circleClicked, this,
            [this](const QModelIndex& index) { pickCategoryAt(index.row()); });
    ContextMenu::attach(list_->viewport(), [this](QMenu* menu, const QPoint& pos) {
        // A menu opened away from the rows applies to the current row; with no current row either,
        // nothing is added.
        QModelIndex index = list_->indexAt(pos);
        if (!index.isValid())
            index = list_->currentIndex();
        if (!index.isValid())
            return;
        const int row = index.row();
        QPointer<PlanListView> self(this);
        connect(menu->addAction(tr("Create a new template based on this")), &QAction::triggered, this, [self, row] {
            if (self)
                self->copyPlanAt(row);
        });
        connect(menu->addAction(tr("Delete")), &QAction::triggered, this, [self, row] {
            if (self)
                self->deletePlanAt(row);
        });
    });
    reload();
}

void PlanListView::reload() {
    // With the same filters the running query stays, so repeated calls do not restart it.
    if (statusFilter_ == model_->statusFilter() && categoryFilter_ == model_->categoryFilter())
        return;
    statusFilter_ = model_->statusFilter();
    categoryFilter_ = model_->categoryFilter();
    plans_->setQuery(AppDatabase::instance().planDao().watchFiltered(statusFilter_, categoryFilter_));
}

void PlanListView::repaintRows() {
    list_->viewport()->update();
}

void PlanListView::showState() {
    stack_->setCurrentWidget(plans_->rowCount() > 0 ? static_cast<QWidget*>(list_) : empty_);
}

void PlanListView::showSelection() {
    const int row = plans_->rowOf(model_->selectedPlanId());
    if (list_->currentIndex().row() != row) {
        // With the selection model silenced, the view does not react to this move by jumping to
        // the row, which would spoil the glide. It does not repaint for it either, hence the
        // explicit update below.
        const QSignalBlocker blocker(list_->selectionModel());
        if (row >= 0)
            list_->selectionModel()->setCurrentIndex(plans_->index(row), QItemSelectionModel::NoUpdate);
        else
            list_->selectionModel()->clearCurrentIndex();
    }
    list_->viewport()->update();
    if (row < 0)
        return;
    // After the frame that lays the rows out, then a short pause, the list glides to the open plan.
    QPointer<PlanListView> self(this);
    QTimer::singleShot(0, this, [self] {
        if (self)
            QTimer::singleShot(kScrollDelayMs, self, [self] {
                if (self)
                    self->scrollToSelection();
            });
    });
}

void PlanListView::scrollToSelection() {
    // Looked up again because the selection or the rows may have changed during the delay.
    const int row = plans_->rowOf(model_->selectedPlanId());
    QScrollBar* bar = list_->verticalScrollBar();
    if (row < 0 || bar->value() >= bar->maximum())
        return;
    // Row 4 starts at 4 * 150 = 600; if the bar ends at 450, the target is 450 and the row shows
    // further down the page.
    const int target = std::min(row * PlanListItemDelegate::kRowHeight, bar->maximum());
    if (target == bar->value())
        return;
    // A glide still running is stopped, and the new one starts from wherever the bar is now.
    scroll_->stop();
    scroll_->setStartValue(bar->value());
    scroll_->setEndValue(target);
    scroll_->start();
}

void PlanListView::copyPlanAt(int row) {
    if (row < 0 || row >= plans_->rowCount())
        return;
    const Plan plan = plans_->record(row);
    // The callback holds its own handle, so the model lives at least as long as the callback; the
    // view is only watched, and once it is gone the picked time is dropped.
    const PlanModel::Handle model = model_;
    QPointer<PlanListView> self(this);
    ui::Prompts::pickDateTime(this, 0, [self, model, plan](QDateTime start) {
        if (!self)
            return;
        ActionGuard::run(self, tr("Failed to create the plan"), [&] { model->createPlanBasedOn(plan, start); });
    });
}

void PlanListView::deletePlanAt(int row) {
    if (row < 0 || row >= plans_->rowCount())
        return;
    const Plan plan = plans_->record(row);
    // Filled in by deletePlan() and offered only when the guarded call reports success, so a
    // failed delete shows no undo.
    UndoAction undo;
    if (ActionGuard::run(this, tr("Failed to delete the plan"), [&] { model_->deletePlan(plan, &undo); }))
        UndoOffer::offer(this, std::move(undo));
}

void PlanListView::pickCategoryAt(int row) {
    if (row < 0 || row >= plans_->rowCount())
        return;
    // The id is kept rather than the row, because the live list may reorder while the dialog is
    // open.
    const qint64 planId = plans_->record(row).id;
    QPointer<PlanListView> self(this);
    PlanCategoryView::openDialog(this, model_, [self, planId](qint64 categoryId) {
        if (self)
            ActionGuard::run(self, tr("Failed to save the plan"),
                             [&] { PlanTaskService::setPlanCategory(planId, categoryId); });
    });
}

} // namespace orbit
