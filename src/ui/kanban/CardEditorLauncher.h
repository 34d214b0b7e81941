#pragma once

#include <QtGlobal>

#include <functional>

class QWidget;

namespace orbit {

// The one way every screen (board, my cards, calendar, a clicked reminder) opens the card editor, so the
// editor's save rules run the same wherever it was opened from.
struct CardEditorRequest {
    qint64 cardId = 0;
    // A card just made by "+": the editor offers "Abandon", which deletes it with everything added under
    // it, and closing stores its texts. A stored card whose name is empty is not new.
    bool isNew = false;
    // The editor refuses to close until a reminder is set.
    bool mustSetReminder = false;
};

class CardEditorLauncher {
public:
    using Opener = std::function<void(QWidget* context, const CardEditorRequest& request)>;

    static void open(QWidget* context, const CardEditorRequest& request);

    // Lets a screen's test see which card a screen asks for without a real editor; an empty function
    // restores the editor.
    static void setOpenerForTests(Opener opener);

private:
    static void show(QWidget* context, const CardEditorRequest& request);
};

} // namespace orbit
