/*
 * Turns a dismissal into a request to the editor and ends the dialog, as accepted, once the editor
 * answers with closeRequested; a refused request leaves it open.
 */
#include "ui/card/CardEditorSheet.h"

#include "ui/card/CardEditorView.h"

namespace orbit {

CardEditorSheet::CardEditorSheet(QWidget* context, CardEditorView* editor)
    : BottomSheet(context, editor, 0.9, 0.95), editor_(editor) {
    setObjectName(QStringLiteral("cardEditorSheet"));
    setAttribute(Qt::WA_DeleteOnClose);
    setDismissOnScrim(false);
    connect(editor_, &CardEditorView::closeRequested, this, [this] { done(QDialog::Accepted); });
}

void CardEditorSheet::reject() {
    editor_->requestClose();
}

} // namespace orbit
