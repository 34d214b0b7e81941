#pragma once

#include <QString>
#include <QtGlobal>

namespace orbit {

// One pending reminder (table TodoEntries, local only: never synchronised, no LastModified).
// An entry belongs to its record (entryType + entryId), not to the alarm id: the alarm ids a record
// carries travel between devices, where each device counts its own, so only the record identifies the
// entries that are its own.
struct TodoEntry {
    // entry_type values
    static constexpr int kPlanTask = 1;
    static constexpr int kCard = 2;
    static constexpr int kChecklistItem = 3;
    // The alarm id of a snoozed reminder. 0 is never handed out, so no record carries it and a snooze
    // is told apart from the entry armed at the record's own reminder time.
    static constexpr qint64 kSnoozeAlarmId = 0;

    QString id;            // a random version-4 UUID, 36 characters
    qint64 alarmId = 0;    // the alarm id handed out when the entry was armed
    qint64 remindTime = 0; // ms since the epoch
    int entryType = 0;
    qint64 entryId = 0;

    // A new entry with a fresh random id.
    static TodoEntry make(qint64 alarmId, qint64 remindTime, int entryType, qint64 entryId);

    bool isSnooze() const { return alarmId == kSnoozeAlarmId; }

    bool operator==(const TodoEntry&) const = default;
};

} // namespace orbit
