/*
 * Shows one plan and keeps it in step with two live queries, one for the plan's record and one for
 * its tasks. showPlan() points both at an id; their signals then fill the fields and build, move
 * or refresh the task rows, so saving and adding never touch the rows directly. rows_, the rows
 * layout and the tasks_ model share one index per task, and each handler must keep the three
 * aligned. Text being edited wins over arriving records until it is saved. Pending text has to be
 * saved before planId_ changes, because the save methods read that id.
 */
#include "ui/plan/PlanView.h"

#include "core/base/Log.h"
#include "core/db/AppDatabase.h"
#include "core/db/dao/PlanDao.h"
#include "core/db/dao/PlanTaskDao.h"
#include "core/plan/PlanTaskService.h"
#include "ui/common/ActionGuard.h"
#include "ui/common/ProgressRing.h"
#include "ui/common/Prompts.h"
#include "ui/common/Theme.h"
#include "ui/common/UnavailableView.h"
#include "ui/plan/PlanTextEdit.h"
#include "ui/plan/TaskListItemView.h"

#include <QCheckBox>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QStackedLayout>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

#include <exception>
#include <initializer_list>

namespace orbit {

namespace {

QLabel* fieldLabel(const QString& text, QWidget* parent) {
    auto* label = new QLabel(text, parent);
    Theme::setTextStyle(label, TextStyle::bodySmall);
    Theme::setTone(label, Tone::secondary);
    return label;
}

// Used by the destructor, where a failure goes to the log instead of a prompt.
void logSaveFailure(const char* what, const std::exception& e) {
    Log::e(QStringLiteral("PlanView"),
           QString::fromLatin1(what) + QStringLiteral(" - failed with ") + QString::fromUtf8(e.what()));
}

} // namespace

// Builds both pages of the stack once and switches between them later. The signals are connected
// while the models have no query yet, so the first result of showPlan() already finds its
// handlers.
PlanView::PlanView(bool readOnly, QWidget* parent) : QWidget(parent), readOnly_(readOnly) {
    setObjectName(QStringLiteral("planView"));
    stack_ = new QStackedLayout(this);
    empty_ = new UnavailableView(QStringLiteral("lightbulb"), tr("What can plans do for me"),
                                 tr("Ebbinghaus plans can be used as periodic reviews to consolidate memory. Custom "
                                    "plan can be used to develop any set of related tasks. "),
                                 420, this);
    empty_->setObjectName(QStringLiteral("planEmptyView"));
    stack_->addWidget(empty_);

    // The page scrolls only vertically: the body is resized to the viewport's width and the
    // horizontal bar is off, so the fields have to fit the width given.
    page_ = new QScrollArea(this);
    page_->setObjectName(QStringLiteral("planPage"));
    page_->setWidgetResizable(true);
    page_->setFrameShape(QFrame::NoFrame);
    page_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    auto* body = new QWidget;
    auto* layout = new QVBoxLayout(body);
    layout->setContentsMargins(0, 0, Theme::kSpace3, Theme::kSpace4);
    layout->setSpacing(Theme::kSpace1);

    titleLabel_ = fieldLabel(tr("Plan Title"), body);
    layout->addWidget(titleLabel_);
    title_ = new PlanTextEdit(1, 8, kTitleLimit, body);
    title_->setObjectName(QStringLiteral("planTitleEdit"));
    title_->setAccessibleName(tr("Plan Title"));
    Theme::setTextStyle(title_, TextStyle::titleLarge);
    layout->addWidget(title_);
    layout->addSpacing(Theme::kSpace2);
    descriptionLabel_ = fieldLabel(tr("Plan description"), body);
    layout->addWidget(descriptionLabel_);
    description_ = new PlanTextEdit(1, 16, kDescriptionLimit, body);
    description_->setObjectName(QStringLiteral("planDescriptionEdit"));
    description_->setAccessibleName(tr("Plan description"));
    layout->addWidget(description_);
    title_->setEnabled(!readOnly_);
    description_->setEnabled(!readOnly_);

    auto* tasksHeader = new QHBoxLayout;
    tasksHeader->setContentsMargins(0, Theme::kSpace3, 0, 0);
    auto* tasksLabel = new QLabel(tr("Scheduled task"), body);
    Theme::setTextStyle(tasksLabel, TextStyle::titleMedium);
    tasksHeader->addWidget(tasksLabel);
    tasksHeader->addStretch(1);
    add_ = new QPushButton(tr("Add"), body);
    add_->setObjectName(QStringLiteral("addTaskButton"));
    Theme::setButtonStyle(add_, ButtonStyle::text);
    add_->setAutoDefault(false);
    tasksHeader->addWidget(add_);
    layout->addLayout(tasksHeader);

    loading_ = new ProgressRing(body);
    loading_->setObjectName(QStringLiteral("taskLoading"));
    layout->addWidget(loading_, 0, Qt::AlignHCenter);
    rowsLayout_ = new QVBoxLayout;
    rowsLayout_->setSpacing(Theme::kSpace1);
    layout->addLayout(rowsLayout_);
    layout->addStretch(1);
    page_->setWidget(body);
    stack_->addWidget(page_);

    // Without a query until showPlan() gives one. Both models are children of the view and live as
    // long as it does.
    plan_ = new LiveListModel<Plan>(nullptr, this);
    tasks_ = new LiveListModel<PlanTask>(nullptr, this);
    connect(plan_, &LiveListModelBase::resultApplied, this, &PlanView::showRecord);
    connect(plan_, &LiveListModelBase::failed, this, [](const QString& error) {
        Log::e(QStringLiteral("PlanView"), QStringLiteral("plan stream - failed with ") + error);
    });
    connect(tasks_, &LiveListModelBase::failed, this, [](const QString& error) {
        Log::e(QStringLiteral("PlanView"), QStringLiteral("task stream - failed with ") + error);
    });
    connect(tasks_, &QAbstractItemModel::rowsInserted, this,
            [this](const QModelIndex&, int first, int last) { insertRows(first, last); });
    connect(tasks_, &QAbstractItemModel::rowsRemoved, this,
            [this](const QModelIndex&, int first, int last) { removeRows(first, last); });
    // Qt gives the target as the row to insert before, counted while the moved row is still in
    // place. moveRow() wants the final index, so a move down loses one: row 1 moved before row 4
    // ends at index 3. A move up needs no change.
    connect(tasks_, &QAbstractItemModel::rowsMoved, this,
            [this](const QModelIndex&, int start, int, const QModelIndex&, int row) {
                moveRow(start, row > start ? row - 1 : row);
            });
    connect(tasks_, &QAbstractItemModel::dataChanged, this,
            [this](const QModelIndex& from, const QModelIndex& to) { refreshRows(from.row(), to.row()); });
    // After a reset the model already holds the new records, so the old rows are counted from
    // rows_. With nothing on either side the last index is -1 and neither call does anything.
    connect(tasks_, &QAbstractItemModel::modelReset, this, [this] {
        removeRows(0, int(rows_.size()) - 1);
        insertRows(0, tasks_->rowCount() - 1);
    });
    connect(tasks_, &LiveListModelBase::resultApplied, this, &PlanView::showState);

    connect(title_, &PlanTextEdit::focusLeft, this, &PlanView::saveTitle);
    connect(description_, &PlanTextEdit::focusLeft, this, &PlanView::saveDescription);
    connect(add_, &QPushButton::clicked, this, &PlanView::addTask);
    showState();
}

PlanView::~PlanView() {
    // The tab or the sheet is going: what was typed is stored without showing anything.
    try {
        // Calls the service directly because saveTitle() would report through ActionGuard on a
        // view that is going. An exception leaving a destructor ends the program, hence the catch.
        // Title and description have separate blocks so that a failure of the first does not lose
        // the second. Comments are stored by the rows' own destructors.
        if (planId_ != 0 && title_->isEdited())
            PlanTaskService::setPlanTitle(planId_, title_->toPlainText());
    } catch (const std::exception& e) {
        logSaveFailure("saveTitle()", e);
    }
    try {
        if (planId_ != 0 && description_->isEdited())
            PlanTaskService::setPlanDescription(planId_, description_->toPlainText());
    } catch (const std::exception& e) {
        logSaveFailure("saveDescription()", e);
    }
}

void PlanView::showPlan(qint64 planId) {
    // Callers may repeat the current id freely: typed text, the highlight and the scroll position
    // stay as they are.
    if (planId == planId_)
        return;
    // Has to come before the new id is set: saveTitle() and saveDescription() store under planId_,
    // so later they would write the old plan's text to the new plan.
    savePending();
    planId_ = planId;
    highlightedTask_ = 0;
    // Emptied at once so that the previous plan's text is not on screen while the new record is
    // still loading.
    title_->setStoredText(QString());
    description_->setStoredText(QString());
    auto& db = AppDatabase::instance();
    // With no plan there is no query to deliver a result, so empty lists are applied by hand to
    // clear the record and the rows.
    if (planId == 0) {
        plan_->setQuery(nullptr);
        plan_->apply({});
        tasks_->setQuery(nullptr);
        tasks_->apply({});
    } else {
        plan_->setQuery(db.planDao().watchOne(planId));
        tasks_->setQuery(db.planTaskDao().watchForPlan(planId));
    }
    page_->verticalScrollBar()->setValue(0);
    showState();
}

// An id alone is not enough: the record must have arrived. This is why the empty view shows until
// the first result and again after a deletion.
bool PlanView::hasPlan() const {
    return planId_ != 0 && plan_->rowCount() == 1;
}

void PlanView::savePending() {
    saveTitle();
    saveDescription();
    for (TaskListItemView* row : rows_)
        row->saveComment();
}

// Runs on each result of the plan query, including those caused by this view's own saves. A field
// being edited is skipped, so a change to the description elsewhere does not wipe a half-typed
// title. With no record the fields are left alone and showState() covers them with the empty view.
// The signal goes out last, when the right page is already up.
void PlanView::showRecord() {
    if (plan_->rowCount() == 1) {
        const Plan& plan = plan_->record(0);
        if (!title_->isEdited())
            title_->setStoredText(plan.title);
        if (!description_->isEdited())
            description_->setStoredText(plan.descriptionText());
    }
    showState();
    Q_EMIT planStateChanged();
}

// Depends only on the current id, record and rows, so it can be called after any change. The ring
// is tied to rows_: it goes with the first row and returns when the last one is removed.
void PlanView::showState() {
    stack_->setCurrentWidget(hasPlan() ? static_cast<QWidget*>(page_) : empty_);
    loading_->setVisible(rows_.empty());
}

void PlanView::saveTitle() {
    if (!title_->isEdited() || planId_ == 0)
        return;
    // Id and text are copied first, so the guarded action works on fixed values whatever happens
    // to the view meanwhile.
    const qint64 id = planId_;
    const QString text = title_->toPlainText();
    // The preset value matters only if the service throws; run() then returns false and the field
    // stays edited, so the next loss of focus tries again.
    PlanTaskService::Outcome outcome = PlanTaskService::Outcome::unchanged;
    if (!ActionGuard::run(this, tr("Failed to save the plan"),
                          [&] { outcome = PlanTaskService::setPlanTitle(id, text); }))
        return;
    title_->markSaved();
    // A title of spaces is not stored: the field shows the stored title again.
    if (outcome == PlanTaskService::Outcome::refused && plan_->rowCount() == 1)
        title_->setStoredText(plan_->record(0).title);
}

void PlanView::saveDescription() {
    if (!description_->isEdited() || planId_ == 0)
        return;
    const qint64 id = planId_;
    const QString text = description_->toPlainText();
    if (ActionGuard::run(this, tr("Failed to save the plan"), [&] { PlanTaskService::setPlanDescription(id, text); }))
        description_->markSaved();
}

void PlanView::addTask() {
    if (planId_ == 0)
        return;
    // The picker answers later through a callback, so the id is taken now. The new row is not
    // built here: it comes through tasks_ like any other change.
    const qint64 id = planId_;
    QPointer<PlanView> self(this);
    ui::Prompts::pickDateTime(this, 0, [self, id](QDateTime picked) {
        // The view may show another plan by now; the task goes to the plan it was asked for.
        if (!self)
            return;
        PlanTaskService::Outcome outcome = PlanTaskService::Outcome::unchanged;
        if (!ActionGuard::run(self, tr("Failed to add the task"),
                              [&] { outcome = PlanTaskService::addTask(id, picked); }))
            return;
        // Uses TaskListItemView's translation context, so the same message on rescheduling a row
        // needs one translation only.
        if (outcome == PlanTaskService::Outcome::duplicateTime)
            ui::Prompts::showSnackBar(self, TaskListItemView::tr("The task already exists at the selected time"));
    });
}

// Expects the model to hold the new records already. Going upwards makes each index valid at its
// turn: with two rows present and 2 to 3 inserted, row 2 goes to the end first and row 3 after it.
void PlanView::insertRows(int first, int last) {
    for (int i = first; i <= last; ++i) {
        // The count is read when deletion is asked for, not now, so a plan's last remaining task
        // cannot be deleted even if it had company when its row was built.
        auto* row = new TaskListItemView(tasks_->record(i), [this] { return tasks_->rowCount() > 1; });
        row->setHighlighted(row->task().id == highlightedTask_);
        rows_.insert(rows_.begin() + i, row);
        rowsLayout_->insertWidget(i, row);
    }
    renumber();
    showState();
}

void PlanView::removeRows(int first, int last) {
    if (last < first)
        return;
    // From the end backwards, since erasing shifts what follows: for 1 to 2, erasing 1 first would
    // make the old row 3 the next victim.
    for (int i = last; i >= first; --i) {
        TaskListItemView* row = rows_[std::size_t(i)];
        rows_.erase(rows_.begin() + i);
        rowsLayout_->removeWidget(row);
        // The row leaves the screen now but is destroyed only back in the event loop, because the
        // removal may come while one of its own handlers is still running.
        row->hide();
        row->deleteLater();
    }
    renumber();
    showState();
}

// `to` is the final index, valid once the row is taken out. Moving 1 to 3 in A B C D erases B,
// giving A C D, then inserts at 3 for A C D B. The widget itself is kept, with any comment being
// typed in it.
void PlanView::moveRow(int from, int to) {
    if (from == to || from < 0 || from >= int(rows_.size()))
        return;
    TaskListItemView* row = rows_[std::size_t(from)];
    rows_.erase(rows_.begin() + from);
    rows_.insert(rows_.begin() + to, row);
    rowsLayout_->removeWidget(row);
    rowsLayout_->insertWidget(to, row);
    renumber();
}

void PlanView::refreshRows(int first, int last) {
    for (int i = first; i <= last && i < int(rows_.size()); ++i)
        rows_[std::size_t(i)]->setTask(tasks_->record(i));
}

// Needed after each change of order or count. Qt links tab stops only within one window, so rows
// must already be in the layout here. The chain is rebuilt from the "Add" button through six
// controls per row, which also closes the gaps left by removed rows.
void PlanView::renumber() {
    for (std::size_t i = 0; i < rows_.size(); ++i)
        rows_[i]->setNumber(int(i));
    // Keyboard order follows the rows as shown.
    QWidget* previous = add_;
    for (TaskListItemView* row : rows_) {
        for (QWidget* control :
             std::initializer_list<QWidget*>{row->dateButton(), row->timeButton(), row->doneBox(), row->commentEdit(),
                                             row->rateButton(), row->timeUsedButton()}) {
            setTabOrder(previous, control);
            previous = control;
        }
    }
}

// Call it after showPlan(), which clears the highlight. The id is kept, so a row that arrives
// later is still marked by insertRows(), but scrolling happens only for a row that exists now.
void PlanView::highlightTask(qint64 taskId) {
    highlightedTask_ = taskId;
    for (TaskListItemView* row : rows_) {
        row->setHighlighted(row->task().id == taskId);
        if (row->task().id == taskId) {
            QPointer<QScrollArea> page(page_);
            QPointer<TaskListItemView> target(row);
            // Scrolling waits for the next pass of the event loop so that a freshly inserted row
            // can get its geometry first. Page or row may be gone by then, hence the guarded
            // pointers.
            QTimer::singleShot(0, this, [page, target] {
                if (page && target)
                    page->ensureWidgetVisible(target);
            });
        }
    }
}

} // namespace orbit
