#pragma once

#include <QtGlobal>

class QWidget;

namespace orbit {

// The one way every screen (board, my cards, calendar, a clicked reminder) opens the card editor, so the
// editor's save rules run the same wherever it was opened from.
struct CardEditorRequest {
    qint64 cardId = 0;
    // A card just made by "+": closing without a name abandons it (the whole tree goes).
    bool isNew = false;
    // The editor refuses to close until a reminder is set.
    bool mustSetReminder = false;
};

class CardEditorLauncher {
public:
    static void open(QWidget* context, const CardEditorRequest& request);
};

} // namespace orbit
