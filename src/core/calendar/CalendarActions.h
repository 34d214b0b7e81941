#pragma once

#include "core/calendar/CalendarEvent.h"

#include <QtGlobal>

#include <functional>

namespace orbit {

// Where a click on a calendar event leads: the card editor (for a card, or for the card of a checklist
// item) or the plan editor (for a task, with that task).
struct EventEditorTarget {
    enum class Kind { none, card, plan };
    Kind kind = Kind::none;
    qint64 cardId = 0;
    qint64 planId = 0;
    qint64 taskId = 0;

    bool operator==(const EventEditorTarget&) const = default;
};

// What the calendar page does to the database: the screens only call these.
class CalendarActions {
public:
    // A card of the collection (no kanban, no list) without a name, its reminder proposed at the next
    // half-hour mark at least 30 minutes ahead and armed, so the proposal fires if the person keeps it.
    // Returns the new card's id. Throws when the database refuses; nothing is stored then.
    static qint64 createCard();

    // The editor an event opens, looked up afresh, since the record may have gone since the page was
    // drawn. A record that is gone, or a screen that is no longer shown (`stillShown` false), opens
    // nothing; the case is logged (tag "MiniEventListView") with the event's text form.
    static EventEditorTarget editorTargetOf(const CalendarEvent& event, const std::function<bool()>& stillShown);
};

} // namespace orbit
