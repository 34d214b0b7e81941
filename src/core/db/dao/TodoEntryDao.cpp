#include "core/db/dao/TodoEntryDao.h"

#include "core/db/AppDatabase.h"
#include "core/db/RowJournal.h"

namespace orbit {

namespace {

Connection& conn() {
    return AppDatabase::instance().connection();
}

// Reads columns by position, so every select passed here must list id, alarm_id, remind_time,
// entry_type, entry_id in exactly this order.
TodoEntry readEntry(SQLite::Statement& stmt) {
    TodoEntry e;
    e.id = QString::fromUtf8(stmt.getColumn(0).getText());
    e.alarmId = stmt.getColumn(1).getInt64();
    e.remindTime = stmt.getColumn(2).getInt64();
    e.entryType = stmt.getColumn(3).getInt();
    e.entryId = stmt.getColumn(4).getInt64();
    return e;
}

} // namespace

// An AppDatabase member defined here; the one static instance can serve every caller because the
// class has no fields.
TodoEntryDao& AppDatabase::todoEntryDao() {
    static TodoEntryDao dao;
    return dao;
}

void TodoEntryDao::upsert(const TodoEntry& entry) {
    // ON CONFLICT(id) needs a unique id column. Only a clash on id turns the insert into an
    // update, so two entries with different ids may describe the same record.
    auto stmt = conn().prepare(
        "INSERT INTO TodoEntries (id, alarm_id, remind_time, entry_type, entry_id) VALUES (?, ?, ?, ?, ?) "
        "ON CONFLICT(id) DO UPDATE SET alarm_id = excluded.alarm_id, remind_time = excluded.remind_time, "
        "entry_type = excluded.entry_type, entry_id = excluded.entry_id");
    stmt->bind(1, entry.id.toStdString());
    stmt->bind(2, static_cast<int64_t>(entry.alarmId));
    stmt->bind(3, static_cast<int64_t>(entry.remindTime));
    stmt->bind(4, entry.entryType);
    stmt->bind(5, static_cast<int64_t>(entry.entryId));
    stmt->exec();
}

int TodoEntryDao::deleteByAlarmId(qint64 alarmId) {
    Connection& c = conn();
    auto stmt = c.prepare("DELETE FROM TodoEntries WHERE alarm_id = ?");
    stmt->bind(1, static_cast<int64_t>(alarmId));
    stmt->exec();
    return int(c.changes());
}

int TodoEntryDao::deleteForEntry(int entryType, qint64 entryId) {
    Connection& c = conn();
    // The entries must be read before the delete runs, since afterwards the select would find
    // nothing to hand to the journal. Without an active journal the extra read is skipped.
    if (RowJournal* journal = RowJournal::active())
        journal->noteRemovedEntries(getForEntry(entryType, entryId));
    auto stmt = c.prepare("DELETE FROM TodoEntries WHERE entry_type = ? AND entry_id = ?");
    stmt->bind(1, entryType);
    stmt->bind(2, static_cast<int64_t>(entryId));
    stmt->exec();
    return int(c.changes());
}

int TodoEntryDao::deleteMany(qint64 before) {
    Connection& c = conn();
    // The lower bound spares entries whose remind_time is 0. With before = 1000, times 1 and 1000
    // are deleted while 0 and 1001 stay.
    auto stmt = c.prepare("DELETE FROM TodoEntries WHERE remind_time > 0 AND remind_time <= ?");
    stmt->bind(1, static_cast<int64_t>(before));
    stmt->exec();
    return int(c.changes());
}

int TodoEntryDao::deleteOne(const TodoEntry& entry) {
    Connection& c = conn();
    // Only the id is compared; the entry's other fields may be out of date.
    auto stmt = c.prepare("DELETE FROM TodoEntries WHERE id = ?");
    stmt->bind(1, entry.id.toStdString());
    stmt->exec();
    return int(c.changes());
}

std::vector<TodoEntry> TodoEntryDao::getAll(qint64 from, qint64 to) {
    // The upper bound is exclusive, so adjacent ranges share no entry: a time of 200 falls in
    // (200, 300), not in (100, 200).
    auto stmt = conn().prepare("SELECT id, alarm_id, remind_time, entry_type, entry_id FROM TodoEntries "
                               "WHERE remind_time >= ? AND remind_time < ?");
    stmt->bind(1, static_cast<int64_t>(from));
    stmt->bind(2, static_cast<int64_t>(to));
    std::vector<TodoEntry> rows;
    while (stmt->executeStep())
        rows.push_back(readEntry(*stmt));
    return rows;
}

std::optional<TodoEntry> TodoEntryDao::getOne(qint64 alarmId, qint64 entryId, int entryType) {
    // The binds below follow the order of the SQL, which differs from the parameter order. There
    // is no ORDER BY, so if several rows match, which one comes back is unspecified.
    auto stmt = conn().prepare("SELECT id, alarm_id, remind_time, entry_type, entry_id FROM TodoEntries "
                               "WHERE alarm_id = ? AND entry_type = ? AND entry_id = ? LIMIT 1");
    stmt->bind(1, static_cast<int64_t>(alarmId));
    stmt->bind(2, entryType);
    stmt->bind(3, static_cast<int64_t>(entryId));
    if (!stmt->executeStep())
        return std::nullopt;
    return readEntry(*stmt);
}

std::vector<TodoEntry> TodoEntryDao::getForEntry(int entryType, qint64 entryId) {
    auto stmt = conn().prepare("SELECT id, alarm_id, remind_time, entry_type, entry_id FROM TodoEntries "
                               "WHERE entry_type = ? AND entry_id = ?");
    stmt->bind(1, entryType);
    stmt->bind(2, static_cast<int64_t>(entryId));
    std::vector<TodoEntry> rows;
    while (stmt->executeStep())
        rows.push_back(readEntry(*stmt));
    return rows;
}

qint64 TodoEntryDao::count() {
    return conn().queryInt("SELECT COUNT(*) FROM TodoEntries");
}

} // namespace orbit
