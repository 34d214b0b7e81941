/*
 * Runs the single-row deletes for SyncDao and Deletion::process on the caller's connection,
 * leaving no deletion record, and returns the number of rows removed.
 */
#include "core/db/dao/SyncDao.h"

namespace orbit {

int deleteRowByIdUntracked(Connection& conn, const char* table, qint64 id) {
    // A placeholder cannot stand for a table name, so it is spliced in; the id is bound.
    auto stmt = conn.prepare(std::string("DELETE FROM ") + table + " WHERE Id = ?");
    stmt->bind(1, static_cast<int64_t>(id));
    stmt->exec();
    return int(conn.changes());
}

int deleteRowChangedBeforeUntracked(Connection& conn, const char* table, qint64 id, qint64 deletionDate) {
    auto stmt = conn.prepare(std::string("DELETE FROM ") + table + " WHERE Id = ? AND LastModified < ?");
    stmt->bind(1, static_cast<int64_t>(id));
    stmt->bind(2, static_cast<int64_t>(deletionDate));
    stmt->exec();
    return int(conn.changes());
}

} // namespace orbit
