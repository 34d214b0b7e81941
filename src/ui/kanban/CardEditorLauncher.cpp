#include "ui/kanban/CardEditorLauncher.h"

#include "core/base/Log.h"

namespace orbit {

namespace {
CardEditorLauncher::Opener& testOpener() {
    static CardEditorLauncher::Opener opener;
    return opener;
}
} // namespace

void CardEditorLauncher::open(QWidget* context, const CardEditorRequest& request) {
    if (testOpener()) {
        testOpener()(context, request);
        return;
    }
    show(context, request);
}

void CardEditorLauncher::setOpenerForTests(Opener opener) {
    testOpener() = std::move(opener);
}

void CardEditorLauncher::show(QWidget* context, const CardEditorRequest& request) {
    Q_UNUSED(context);
    Log::e(QStringLiteral("CardEditorLauncher"),
           QStringLiteral("open() - no card editor in this build for card %1").arg(request.cardId));
}

} // namespace orbit
