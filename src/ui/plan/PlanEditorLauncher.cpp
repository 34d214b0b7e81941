#include "ui/plan/PlanEditorLauncher.h"

#include "core/base/Log.h"

namespace orbit {

namespace {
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
    Q_UNUSED(context);
    Log::e(QStringLiteral("PlanEditorLauncher"),
           QStringLiteral("open() - no plan editor in this build for plan %1 (task %2)").arg(planId).arg(taskId));
}

} // namespace orbit
