/*
 * Renders an event's fields as text, a time of day or a log line, computed anew on each call.
 */
#include "core/calendar/CalendarEvent.h"

#include "core/i18n/LocaleFormat.h"

namespace orbit {

QString CalendarEvent::remindTimeString() const {
    // Without this check, 0 would format as the epoch's own time of day, such as 1:00 at UTC+1.
    if (remindTime == 0)
        return QStringLiteral("--:--");
    return LocaleFormat::formatDate(remindTime, QString::fromLatin1(LocaleFormat::kJm));
}

QString CalendarEvent::toString() const {
    // Codes stay numeric: a done card starts "type = 2, status = 1".
    return QStringLiteral("type = ") + QString::number(type) + QStringLiteral(", status = ") + QString::number(status) +
           QStringLiteral(", id = ") + QString::number(id) + QStringLiteral(", remindTime = ") +
           QString::number(remindTime) + QStringLiteral(", name = ") + name + QStringLiteral(", lastModified = ") +
           QString::number(lastModified);
}

} // namespace orbit
