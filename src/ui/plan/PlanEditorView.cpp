/*
 * Shows one plan in a bottom sheet, with a stack that switches between the plan's detail and an
 * error page. The constructor loads the plan into the detail view, and from then on each state
 * change of that view picks the page again. Closing runs one way: the button only asks for it
 * through a signal, the sheet rejects itself, and its finished signal stores pending input.
 */
#include "ui/plan/PlanEditorView.h"

#include "ui/common/BottomSheet.h"
#include "ui/common/IconButton.h"
#include "ui/common/Theme.h"
#include "ui/common/UnavailableView.h"
#include "ui/plan/PlanView.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QStackedLayout>
#include <QVBoxLayout>

namespace orbit {

PlanEditorView::PlanEditorView(qint64 planId, qint64 taskId, QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("planEditorView"));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(Theme::kSpace4, 0, Theme::kSpace4, Theme::kSpace4);
    layout->setSpacing(Theme::kSpace2);
    auto* bar = new QHBoxLayout;
    // A gap as wide as an icon button balances the close button on the right, which keeps the
    // title centred in the bar.
    bar->addSpacing(Theme::kIconButtonSize);
    auto* title = new QLabel(tr("Plan"), this);
    title->setObjectName(QStringLiteral("planEditorTitle"));
    title->setAlignment(Qt::AlignCenter);
    Theme::setTextStyle(title, TextStyle::titleLarge);
    bar->addWidget(title, 1);
    close_ = new IconButton(QStringLiteral("close"), tr("Close"), this);
    close_->setObjectName(QStringLiteral("planEditorClose"));
    bar->addWidget(close_);
    layout->addLayout(bar);
    connect(close_, &QToolButton::clicked, this, &PlanEditorView::closeRequested);

    stack_ = new QStackedLayout;
    missing_ = new UnavailableView(QStringLiteral("error"), tr("Software error"), tr("Software error"), 360, this);
    missing_->setObjectName(QStringLiteral("planEditorMissing"));
    stack_->addWidget(missing_);
    plan_ = new PlanView(true, this);
    stack_->addWidget(plan_);
    layout->addLayout(stack_, 1);
    // Connected before the plan is loaded, so a state change during loading is not missed; the
    // showState() at the end sets the page even when no signal came.
    connect(plan_, &PlanView::planStateChanged, this, &PlanEditorView::showState);
    plan_->showPlan(planId);
    if (taskId != 0)
        plan_->highlightTask(taskId);
    showState();
}

void PlanEditorView::showState() {
    stack_->setCurrentWidget(plan_->hasPlan() ? static_cast<QWidget*>(plan_) : missing_);
}

void PlanEditorView::showPlanEditor(QWidget* context, qint64 planId, qint64 taskId) {
    auto* editor = new PlanEditorView(planId, taskId);
    auto* sheet = new BottomSheet(context, editor, 0.9, 0.95);
    sheet->setObjectName(QStringLiteral("planEditorSheet"));
    connect(editor, &PlanEditorView::closeRequested, sheet, &QDialog::reject);
    // Whatever closes the sheet (the button, Escape, the scrim), a comment typed and not stored is kept.
    connect(sheet, &QDialog::finished, editor, [editor] { editor->planView()->savePending(); });
    sheet->present();
}

} // namespace orbit
