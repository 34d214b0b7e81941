/*
 * Shows one task as an editable row and sends each edit to PlanTaskService. The row keeps a copy
 * of the task but does not change it after a save: the owner passes the new record to setTask(),
 * which refreshes the controls. Pickers, menus and the dialog answer later, so their handlers
 * guard against a row that is gone or work on a copied id. The exception to the refresh is the
 * comment, which is left alone while it holds unsaved text.
 */
#include "ui/plan/TaskListItemView.h"

#include "core/base/Log.h"
#include "core/i18n/LocaleFormat.h"
#include "core/plan/PlanTaskService.h"
#include "ui/common/ActionGuard.h"
#include "ui/common/ConfirmFooter.h"
#include "ui/common/ContextMenu.h"
#include "ui/common/IconProvider.h"
#include "ui/common/Prompts.h"
#include "ui/common/Theme.h"
#include "ui/common/TimeInputView.h"
#include "ui/common/TitledDialog.h"
#include "ui/common/UndoOffer.h"
#include "ui/plan/PlanTextEdit.h"
#include "ui/plan/PlanTexts.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QMenu>
#include <QPainter>
#include <QPointer>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>

#include <exception>

namespace orbit {

namespace {

// A text button led by a small icon; a text button, not a tool button, so it is as wide as its text.
QPushButton* iconTextButton(const QString& icon, QWidget* parent) {
    auto* button = new QPushButton(parent);
    Theme::setButtonStyle(button, ButtonStyle::text);
    button->setIcon(IconProvider::themed(icon, 18));
    button->setIconSize(QSize(18, 18));
    button->setAutoDefault(false);
    button->setCursor(Qt::PointingHandCursor);
    return button;
}

QString dateText(qint64 ms, const char* skeleton) {
    return LocaleFormat::formatDate(ms, QString::fromLatin1(skeleton));
}

// Only a clash of times is worth a message; the other outcomes pass silently.
void reportOutcome(QWidget* context, PlanTaskService::Outcome outcome) {
    if (outcome == PlanTaskService::Outcome::duplicateTime)
        ui::Prompts::showSnackBar(context, TaskListItemView::tr("The task already exists at the selected time"));
}

} // namespace

// `deletable` is asked each time a deletion is offered or tried, never stored as an answer, and an
// empty function means the row cannot be deleted. The row may be created without a parent, as the
// layout that takes it in supplies one.
TaskListItemView::TaskListItemView(const PlanTask& task, std::function<bool()> deletable, QWidget* parent)
    : QWidget(parent), task_(task), deletable_(std::move(deletable)) {
    setObjectName(QStringLiteral("taskRow"));
    auto* outer = new QHBoxLayout(this);
    outer->setContentsMargins(Theme::kSpace2, Theme::kSpace2, Theme::kSpace2, Theme::kSpace2);
    outer->setSpacing(Theme::kSpace3);

    number_ = new QLabel(this);
    number_->setObjectName(QStringLiteral("taskNumber"));
    // The fixed side of 30 goes with the radius of 15 in the style below: half the side makes a
    // circle. Change both together.
    number_->setFixedSize(30, 30);
    number_->setAlignment(Qt::AlignCenter);
    QFont numberFont = font();
    numberFont.setPointSize(10);
    numberFont.setBold(true);
    number_->setFont(numberFont);
    number_->setStyleSheet(
        QStringLiteral("QLabel { background: rgba(0, 0, 0, 178); color: white; border-radius: 15px; }"));
    outer->addWidget(number_, 0, Qt::AlignTop);

    auto* column = new QVBoxLayout;
    column->setSpacing(Theme::kSpace1);
    auto* first = new QHBoxLayout;
    first->setSpacing(Theme::kSpace1);
    date_ = new QPushButton(this);
    date_->setObjectName(QStringLiteral("taskDateButton"));
    time_ = new QPushButton(this);
    time_->setObjectName(QStringLiteral("taskTimeButton"));
    for (QPushButton* button : {date_, time_}) {
        Theme::setButtonStyle(button, ButtonStyle::text);
        // Inside a dialog Qt makes push buttons auto-default, and Enter could then open a picker
        // by surprise.
        button->setAutoDefault(false);
        first->addWidget(button);
    }
    weekday_ = new QLabel(this);
    weekday_->setObjectName(QStringLiteral("taskWeekday"));
    Theme::setTextStyle(weekday_, TextStyle::bodySmall);
    Theme::setTone(weekday_, Tone::secondary);
    first->addWidget(weekday_);
    first->addStretch(1);
    done_ = new QCheckBox(this);
    done_->setObjectName(QStringLiteral("taskDoneBox"));
    done_->setAccessibleName(tr("Done"));
    first->addWidget(done_);
    column->addLayout(first);

    comment_ = new PlanTextEdit(1, 8, kCommentLimit, this);
    comment_->setObjectName(QStringLiteral("taskComment"));
    comment_->setPlaceholderText(tr("Comment"));
    comment_->setAccessibleName(tr("Comment"));
    comment_->setFrameShape(QFrame::NoFrame);
    Theme::setTextStyle(comment_, TextStyle::bodyMedium);
    column->addWidget(comment_);

    auto* last = new QHBoxLayout;
    last->addStretch(1);
    rate_ = iconTextButton(QStringLiteral("star"), this);
    rate_->setObjectName(QStringLiteral("taskRateButton"));
    timeUsed_ = iconTextButton(QStringLiteral("schedule"), this);
    timeUsed_->setObjectName(QStringLiteral("taskTimeUsedButton"));
    last->addWidget(rate_);
    last->addWidget(timeUsed_);
    column->addLayout(last);
    outer->addLayout(column, 1);

    connect(date_, &QPushButton::clicked, this, &TaskListItemView::pickDateTime);
    connect(time_, &QPushButton::clicked, this, &TaskListItemView::pickTime);
    // Listens to clicked, which setChecked() does not emit, so neither setTask() nor the reset
    // below can trigger another save. A click has already flipped the box: if saving fails, the
    // reset puts the old state back; if it works, the tick stays once task_ holds the new state.
    connect(done_, &QCheckBox::clicked, this, [this](bool checked) {
        const qint64 id = task_.id;
        ActionGuard::run(this, tr("Failed to save the task"), [&] { PlanTaskService::setDone(id, checked); });
        // The box shows the stored state; the live list brings the change.
        done_->setChecked(task_.isDone());
    });
    connect(comment_, &PlanTextEdit::focusLeft, this, &TaskListItemView::saveComment);
    connect(rate_, &QPushButton::clicked, this, &TaskListItemView::openRateMenu);
    connect(timeUsed_, &QPushButton::clicked, this, &TaskListItemView::openTimeCostDialog);
    ContextMenu::attach(this, [this](QMenu* menu, const QPoint&) {
        // Checked at each opening, so the entry appears or disappears as the number of tasks
        // changes.
        if (!deletable_ || !deletable_())
            return;
        QPointer<TaskListItemView> self(this);
        connect(menu->addAction(tr("Delete")), &QAction::triggered, this, [self] {
            if (self)
                self->deleteTask();
        });
    });
    // Comes last because it fills all the controls created above.
    setTask(task);
}

TaskListItemView::~TaskListItemView() {
    // A comment typed but not stored yet (the tab or the sheet closed with focus in it) is kept.
    if (!comment_->isEdited())
        return;
    // The child widgets still exist at this point, so the text can be read. The service is called
    // without the guard, since no prompt should appear for a vanishing row, and the exception must
    // not leave the destructor.
    try {
        PlanTaskService::setComment(task_.id, comment_->toPlainText());
    } catch (const std::exception& e) {
        Log::e(QStringLiteral("TaskListItemView"),
               QStringLiteral("saveComment() - failed with ") + QString::fromUtf8(e.what()));
    }
}

// Called for the first fill and for each later change of the record. It must stay free of saves,
// since it runs in answer to them.
void TaskListItemView::setTask(const PlanTask& task) {
    task_ = task;
    date_->setText(dateText(task.dateTime, LocaleFormat::kYMMMd));
    time_->setText(dateText(task.dateTime, LocaleFormat::kHm));
    weekday_->setText(dateText(task.dateTime, LocaleFormat::kEEEE));
    done_->setChecked(task.isDone());
    // A change to another field, such as the rate, also arrives here; without this test it would
    // wipe a comment that is half typed.
    if (!comment_->isEdited())
        comment_->setStoredText(task.commentText());
    rate_->setText(QString::number(task.rate));
    rate_->setAccessibleName(tr("Rate: %1").arg(task.rate));
    // Divided as floating point to keep parts of a minute: 90000 ms gives 1.5 and reads "1.5
    // minutes", where whole-number division would give 1.
    const QString used = PlanTexts::minutes(double(task.millisecondsUsed) / 60000.0);
    timeUsed_->setText(used);
    timeUsed_->setAccessibleName(tr("Time used: %1").arg(used));
}

// Takes the index from zero and shows it from one: index 0 reads "1".
void TaskListItemView::setNumber(int index) {
    number_->setText(QString::number(index + 1));
}

void TaskListItemView::setHighlighted(bool highlighted) {
    highlighted_ = highlighted;
    update();
}

// The tint is painted on the row itself, and child widgets are drawn after their parent, so it
// lies behind the controls. At 8 percent opacity the text stays readable.
void TaskListItemView::paintEvent(QPaintEvent* event) {
    if (highlighted_) {
        QPainter painter(this);
        QColor tint = Theme::current().color(ColorRole::primary);
        tint.setAlphaF(0.08f);
        painter.fillRect(rect(), tint);
    }
    QWidget::paintEvent(event);
}

// Does nothing for an unchanged comment, so it can be called on each loss of focus and again from
// PlanView::savePending(). After a failure the text stays marked as edited and is tried again next
// time.
void TaskListItemView::saveComment() {
    if (!comment_->isEdited())
        return;
    const qint64 id = task_.id;
    const QString text = comment_->toPlainText();
    if (ActionGuard::run(this, tr("Failed to save the task"), [&] { PlanTaskService::setComment(id, text); }))
        comment_->markSaved();
}

void TaskListItemView::deleteTask() {
    // Asked again although the menu and the key check it too: other tasks may have gone while the
    // menu was open, and this one may now be the last.
    if (!deletable_ || !deletable_())
        return;
    const qint64 id = task_.id;
    // Filled by the service during the deletion and handed on only if that succeeded, so there is
    // never an undo for a task that is still there.
    UndoAction undo;
    if (ActionGuard::run(this, tr("Failed to delete the task"), [&] { PlanTaskService::deleteTask(id, &undo); }))
        UndoOffer::offer(this, std::move(undo));
}

void TaskListItemView::keyPressEvent(QKeyEvent* event) {
    // Reaches the row only from its buttons and box; the comment field keeps Delete for its text.
    if (event->key() == Qt::Key_Delete && deletable_ && deletable_()) {
        deleteTask();
        return;
    }
    // Other keys, and Delete on a row that may not be deleted, take Qt's normal route up to the
    // parent.
    QWidget::keyPressEvent(event);
}

// The picker starts from the task's present moment. Its answer may come after the row was removed,
// and is then dropped.
void TaskListItemView::pickDateTime() {
    QPointer<TaskListItemView> self(this);
    ui::Prompts::pickDateTime(this, task_.dateTime, [self](QDateTime picked) {
        if (self)
            self->reschedule(picked);
    });
}

void TaskListItemView::pickTime() {
    QPointer<TaskListItemView> self(this);
    const QDateTime current = QDateTime::fromMSecsSinceEpoch(task_.dateTime);
    ui::Prompts::pickTime(this, current.time(), [self](QTime picked) {
        if (!self)
            return;
        // The date is read again when the answer comes, so a date changed while the picker was
        // open is kept. Only hour and minute are taken over: picking 09:15 for a task at 08:00:30
        // gives 09:15:00 on the same day.
        const QDateTime now = QDateTime::fromMSecsSinceEpoch(self->task_.dateTime);
        self->reschedule(QDateTime(now.date(), QTime(picked.hour(), picked.minute())));
    });
}

// Shared by both pickers. The row does not show the new time itself; a move to a taken time leaves
// the labels as they were and shows the message.
void TaskListItemView::reschedule(const QDateTime& time) {
    const qint64 id = task_.id;
    PlanTaskService::Outcome outcome = PlanTaskService::Outcome::unchanged;
    if (ActionGuard::run(this, tr("Failed to save the task"), [&] { outcome = PlanTaskService::reschedule(id, time); }))
        reportOutcome(this, outcome);
}

void TaskListItemView::openRateMenu() {
    auto* menu = new QMenu(this);
    menu->setObjectName(QStringLiteral("rateMenu"));
    menu->setAttribute(Qt::WA_DeleteOnClose);
    const QIcon star = IconProvider::themed(QStringLiteral("star"), 18);
    // Offers the rates 0 to 5 with the present one ticked. The tick is set at opening only, which
    // is enough because the menu is built anew each time.
    for (int value = 0; value <= 5; ++value) {
        QAction* action = menu->addAction(star, QString::number(value));
        action->setCheckable(true);
        action->setChecked(value == task_.rate);
        connect(action, &QAction::triggered, this, [this, value] {
            const qint64 id = task_.id;
            ActionGuard::run(this, tr("Failed to save the task"), [&] { PlanTaskService::setRate(id, value); });
        });
    }
    menu->popup(rate_->mapToGlobal(QPoint(0, rate_->height())));
}

void TaskListItemView::openTimeCostDialog() {
    auto* input = new TimeInputView(task_.millisecondsUsed);
    // Read back from the input, not worked out from the stored value, so the later comparison uses
    // the input's own rounding.
    const int initialHours = input->hours();
    const int initialMinutes = input->minutes();
    auto* footer = new ConfirmFooter(tr("Confirm"), QStringLiteral("timeCostConfirm"));
    QPushButton* confirm = footer->button();
    auto* dialog = new TitledDialog(this, input, DialogSize::small, tr("Time Cost"), footer, {}, false);
    dialog->setObjectName(QStringLiteral("timeCostDialog"));
    QPointer<TitledDialog> guard(dialog);
    // The handler needs only this id, not the row, and is tied to the dialog, so it ends with it.
    const qint64 id = task_.id;
    connect(confirm, &QPushButton::clicked, dialog, [guard, input, id, initialHours, initialMinutes] {
        if (!guard)
            return;
        // The wheels show whole minutes: an untouched input keeps the stored value with its seconds.
        if (input->hours() == initialHours && input->minutes() == initialMinutes) {
            // Closes without a write, so a stored 90000 ms stays 90000 instead of being cut to
            // whole minutes.
            guard->accept();
            return;
        }
        const qint64 ms = input->milliseconds();
        // The dialog closes only after a successful save; otherwise it stays open with the entered
        // time for another try.
        if (ActionGuard::run(guard, tr("Failed to save the task"), [&] { PlanTaskService::setTimeUsed(id, ms); }))
            guard->accept();
    });
    dialog->present();
}

} // namespace orbit
