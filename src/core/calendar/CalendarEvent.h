#pragma once

#include <QString>
#include <QtGlobal>

namespace orbit {

// One dated item of the calendar: a plan task (type 1), a kanban card (2) or a checklist item (3).
struct CalendarEvent {
    int type = 0;
    int status = 0; // 0 pending, 1 done
    qint64 id = 0;
    qint64 remindTime = 0; // ms since the epoch; 0 = no time
    QString name;
    qint64 lastModified = 0;

    bool isDone() const { return status == 1; }
    // "--:--" without a time; otherwise the local time of day in the default locale's short form
    // (skeleton "jm": hour and minute, with an AM/PM marker where the locale uses one).
    QString remindTimeString() const;
    // The text form used in logs.
    QString toString() const;

    bool operator==(const CalendarEvent&) const = default;
};

} // namespace orbit
