#include "ui/plan/PlanEditorLauncher.h"

#include "core/base/Log.h"

namespace orbit {

void PlanEditorLauncher::open(QWidget* context, qint64 planId, qint64 taskId) {
    Q_UNUSED(context);
    Log::e(QStringLiteral("PlanEditorLauncher"),
           QStringLiteral("open() - no plan editor in this build for plan %1 (task %2)").arg(planId).arg(taskId));
}

} // namespace orbit
