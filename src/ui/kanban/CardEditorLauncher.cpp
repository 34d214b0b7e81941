#include "ui/kanban/CardEditorLauncher.h"

#include "core/base/Log.h"

namespace orbit {

void CardEditorLauncher::open(QWidget* context, const CardEditorRequest& request) {
    Q_UNUSED(context);
    Log::e(QStringLiteral("CardEditorLauncher"),
           QStringLiteral("open() - no card editor in this build for card %1").arg(request.cardId));
}

} // namespace orbit
