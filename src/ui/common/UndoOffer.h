#pragma once

#include "core/undo/UndoAction.h"

#include <QCoreApplication>

class QWidget;

namespace orbit {

// How the screens offer to take a deletion or move back: the action goes onto the session's undo stack
// and a snack bar says what happened, with an "Undo" button, for eight seconds; Ctrl+Z reaches it for
// five minutes. A refused undo says why and leaves the data as it is.
class UndoOffer {
    Q_DECLARE_TR_FUNCTIONS(UndoOffer)
public:
    static constexpr int kOfferMs = 8000;

    // Nothing is offered for an empty action (the operation changed nothing).
    static void offer(QWidget* context, UndoAction action);
    // Takes back the newest action of the last five minutes and says how that went.
    static void undoLatest(QWidget* context);
    // The application window under the overlays holding `context`: where to offer an action whose
    // overlay (the card editor) closes with it.
    static QWidget* hostBelowOverlays(QWidget* context);

    // Test seam: how long the snack bar offers the action; 0 restores eight seconds.
    static void setOfferDurationForTest(int ms);
};

} // namespace orbit
