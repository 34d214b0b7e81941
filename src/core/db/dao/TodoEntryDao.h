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
    int deleteByAlarmId(qint64 alarmId);
    // Deletes the entries with 0 < remind_time <= before.
    int deleteMany(qint64 before);
    int deleteOne(const TodoEntry& entry);
    // Entries with from <= remind_time < to; unordered.
    std::vector<TodoEntry> getAll(qint64 from, qint64 to);
    std::optional<TodoEntry> getOne(qint64 alarmId, qint64 entryId, int entryType);
    qint64 count();
};

} // namespace orbit
