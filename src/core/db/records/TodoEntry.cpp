/*
 * Fills a new reminder in memory under a fresh UUID written without braces; storing it is left to
 * the caller.
 */
#include "core/db/records/TodoEntry.h"

#include <QUuid>

namespace orbit {

TodoEntry TodoEntry::make(qint64 alarmId, qint64 remindTime, int entryType, qint64 entryId) {
    TodoEntry e;
    e.id = QUuid::createUuid().toString(QUuid::WithoutBraces);
    e.alarmId = alarmId;
    e.remindTime = remindTime;
    e.entryType = entryType;
    e.entryId = entryId;
    return e;
}

} // namespace orbit
