#pragma once

#include <QString>
#include <QtGlobal>

namespace orbit {

// One pending reminder (table TodoEntries, local only: never synchronised, no LastModified).
// Entry types: 1 plan task, 2 kanban card, 3 checklist item.
struct TodoEntry {
    QString id;            // a random version-4 UUID, 36 characters
    qint64 alarmId = 0;    // the alarm id the owning record keeps
    qint64 remindTime = 0; // ms since the epoch
    int entryType = 0;
    qint64 entryId = 0;

    // A new entry with a fresh random id.
    static TodoEntry make(qint64 alarmId, qint64 remindTime, int entryType, qint64 entryId);

    bool operator==(const TodoEntry&) const = default;
};

} // namespace orbit
