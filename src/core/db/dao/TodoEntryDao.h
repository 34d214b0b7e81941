#pragma once

#include "core/db/records/TodoEntry.h"

#include <optional>
#include <vector>

namespace orbit {

// The pending reminders. Statements run on the calling thread's connection; failures throw.
class TodoEntryDao {
public:
    // Inserts the entry, or rewrites the row with the same id.
    void upsert(const TodoEntry& entry);
    // Deletes the entries carrying that alarm id, whichever record they belong to. A record's reminder
    // is cancelled with deleteForEntry: its own alarm id may be another device's number.
    int deleteByAlarmId(qint64 alarmId);
    // Deletes every entry of one record; returns how many.
    int deleteForEntry(int entryType, qint64 entryId);
    // Deletes the entries with 0 < remind_time <= before.
    int deleteMany(qint64 before);
    int deleteOne(const TodoEntry& entry);
    // Entries with from <= remind_time < to; unordered.
    std::vector<TodoEntry> getAll(qint64 from, qint64 to);
    std::optional<TodoEntry> getOne(qint64 alarmId, qint64 entryId, int entryType);
    // The entries of one record; unordered.
    std::vector<TodoEntry> getForEntry(int entryType, qint64 entryId);
    qint64 count();
};

} // namespace orbit
