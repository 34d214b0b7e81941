/*
 * Passes each request to open a card to the editor, or to a replacement function when one is set.
 */
#include "ui/kanban/CardEditorLauncher.h"

#include "ui/card/CardEditorView.h"

namespace orbit {

namespace {
// A static inside a function is created on first use, so it does not depend on the initialisation
// order of other files.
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
    CardEditorView::showCardEditor(context, request.cardId, request.isNew, request.mustSetReminder);
}

} // namespace orbit
