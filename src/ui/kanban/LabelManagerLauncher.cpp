/*
 * Sends each request for the label dialog to a test's opener when one is set, otherwise to
 * LabelManagerView.
 */
#include "ui/kanban/LabelManagerLauncher.h"

#include "ui/card/LabelManagerView.h"

namespace orbit {

namespace {
// One static holds the opener for the whole process, so it stays set until replaced.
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
    LabelManagerView::showDialog(context, ownerId);
}

} // namespace orbit
