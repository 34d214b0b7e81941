#pragma once

#include <QString>

#include <functional>

namespace orbit {

// The dated items as iCalendar (RFC 5545), written with libical, for other calendars to read.
//
// Every item is a VTODO, because each can be done and only a VTODO carries that (STATUS:COMPLETED and
// COMPLETED); times are in UTC:
//   - a plan task: SUMMARY the plan's title, DUE its date and time; done when its ScheduleId is 0;
//   - a card with a start, an end or a reminder: DTSTART and DUE from its start and end dates,
//     COMPLETED from its done date;
//   - a checklist item with a reminder: DUE at the reminder, RELATED-TO its card's UID.
// An open item's reminder is a VALARM at its absolute time. UIDs are "<kind>-<id>@orbit", so the same
// item keeps its UID from one export to the next. Components are written one at a time while the
// records are read page by page, so memory does not grow with the number of items.
class IcsExport {
public:
    using Progress = std::function<void(double)>;
    struct Result {
        bool ok = false;
        QString error;
        qint64 items = 0;
    };

    static Result exportIcs(const QString& path, const Progress& progress = {});
};

} // namespace orbit
