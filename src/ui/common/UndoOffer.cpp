/*
 * Pushes a finished action onto the shared undo stack and ties a snack bar button to the handle it
 * gets back. Both the button and undoLatest pass their result to report, which words it for the
 * user.
 */
#include "ui/common/UndoOffer.h"

#include "core/undo/UndoStack.h"
#include "ui/common/OverlayDialog.h"
#include "ui/common/Prompts.h"

#include <QPointer>
#include <QWidget>

namespace orbit {

namespace {

int& offerDurationForTest() {
    static int ms = 0;
    return ms;
}

// The window may be destroyed while the snack bar is still up, hence the QPointer; a hidden window
// gets no message.
void report(const QPointer<QWidget>& window, UndoService::Result result) {
    if (window && window->isVisible())
        ui::Prompts::showSnackBar(window, UndoService::message(result));
}

} // namespace

void UndoOffer::offer(QWidget* context, UndoAction action) {
    if (!context || action.isEmpty())
        return;
    // Read before the move below empties the action.
    const QString description = action.description();
    const quint64 handle = UndoStack::instance().push(std::move(action));
    if (handle == 0)
        return;
    QPointer<QWidget> window(context->window());
    const int duration = offerDurationForTest() > 0 ? offerDurationForTest() : kOfferMs;
    // The button undoes this handle, not the newest action, so later pushes do not change what it
    // takes back.
    ui::Prompts::showSnackBar(
        context, description, tr("Undo"), [window, handle] { report(window, UndoStack::instance().undo(handle)); },
        duration);
}

void UndoOffer::undoLatest(QWidget* context) {
    const UndoService::Result result = UndoStack::instance().undoLatest();
    report(QPointer<QWidget>(context ? context->window() : nullptr), result);
}

QWidget* UndoOffer::hostBelowOverlays(QWidget* context) {
    QWidget* window = context ? context->window() : nullptr;
    // Climbs through stacked overlays: from an editor over a dialog over the main window it ends
    // at the main window. An overlay without a parent is returned itself.
    while (qobject_cast<OverlayDialog*>(window) && window->parentWidget())
        window = window->parentWidget()->window();
    return window;
}

void UndoOffer::setOfferDurationForTest(int ms) {
    offerDurationForTest() = ms;
}

} // namespace orbit
