/*
 * Forwards a request to open a plan to the plan editor sheet, or to a replacement function while
 * one is set.
 */
#include "ui/plan/PlanEditorLauncher.h"

#include "ui/plan/PlanEditorView.h"

namespace orbit {

namespace {
// Empty until a test sets it, and an empty function counts as false in open().
PlanEditorLauncher::Opener& testOpener() {
    static PlanEditorLauncher::Opener opener;
    return opener;
}
} // namespace

void PlanEditorLauncher::open(QWidget* context, qint64 planId, qint64 taskId) {
    if (testOpener()) {
        testOpener()(context, planId, taskId);
        return;
    }
    show(context, planId, taskId);
}

void PlanEditorLauncher::setOpenerForTests(Opener opener) {
    testOpener() = std::move(opener);
}

void PlanEditorLauncher::show(QWidget* context, qint64 planId, qint64 taskId) {
    PlanEditorView::showPlanEditor(context, planId, taskId);
}

} // namespace orbit
