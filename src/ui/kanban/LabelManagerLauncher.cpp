#include "ui/kanban/LabelManagerLauncher.h"

#include "core/base/Log.h"

namespace orbit {

namespace {
LabelManagerLauncher::Opener& testOpener() {
    static LabelManagerLauncher::Opener opener;
    return opener;
}
} // namespace

void LabelManagerLauncher::open(QWidget* context, qint64 ownerId) {
    if (testOpener()) {
        testOpener()(context, ownerId);
        return;
    }
    show(context, ownerId);
}

void LabelManagerLauncher::setOpenerForTests(Opener opener) {
    testOpener() = std::move(opener);
}

void LabelManagerLauncher::show(QWidget* context, qint64 ownerId) {
    Q_UNUSED(context);
    Log::e(QStringLiteral("LabelManagerLauncher"),
           QStringLiteral("open() - no label manager in this build for owner %1").arg(ownerId));
}

} // namespace orbit
