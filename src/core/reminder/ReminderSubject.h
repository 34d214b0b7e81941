#pragma once

#include "core/db/records/TodoEntry.h"
#include "core/reminder/Notifier.h"

#include <optional>

namespace orbit {

// The record a pending entry reminds of, as it stands now. Entries outlive changes they never hear of
// (records synchronised from another device are completed, moved or deleted there), so an entry is
// shown only after checking it against its record.
struct ReminderSubject {
    Notification notification; // what the reminder shows, and of which record
    qint64 remindTime = 0;     // the record's reminder time (a task's DateTime); 0: none
    bool done = false;

    // The record of that entry type and id; none when it is gone, when a task's plan is gone, or for
    // an unknown type.
    static std::optional<ReminderSubject> find(int entryType, qint64 entryId);

    // Whether the entry still stands for this record's reminder: the record is open and still has a
    // reminder, and the entry is at the same minute as it, or is a snooze of it that is not earlier than
    // the reminder (a reminder moved past the snooze makes the snooze stale).
    bool remindsAt(const TodoEntry& entry) const;
    // The timing half of remindsAt, for a record whose reminder is at `remindTime`.
    static bool standsFor(const TodoEntry& entry, qint64 remindTime);

    // The start of the local minute holding `ms`: reminders are kept to the minute.
    static qint64 minuteStart(qint64 ms);
};

} // namespace orbit
