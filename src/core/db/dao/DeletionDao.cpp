/*
 * Keeps a log of deleted records, each with type, id and deletion date, and empties the local
 * SyncCaches table. A sync reads the log by date, through getChangedPage and countChanged, but
 * trims it by rowid: lastRowId marks a position and deleteUpTo removes the rows up to it. Both
 * classes take the connection from AppDatabase on each call and hold no state of their own.
 */
#include "core/db/dao/DeletionDao.h"

#include "core/db/AppDatabase.h"

namespace orbit {

namespace {
Connection& conn() {
    return AppDatabase::instance().connection();
}
} // namespace

DeletionDao& AppDatabase::deletionDao() {
    static DeletionDao dao;
    return dao;
}

qint64 DeletionDao::insertOne(const Deletion& deletion) {
    Connection& c = conn();
    auto stmt = c.prepare("INSERT INTO Deletions (Type, Id, DeletionDate) VALUES (?, ?, ?)");
    stmt->bind(1, static_cast<int64_t>(deletion.type));
    // The id is bound as text; isDeleted and deleteFor convert their numeric ids to text in the
    // same way before comparing.
    stmt->bind(2, deletion.id.toStdString());
    stmt->bind(3, static_cast<int64_t>(deletion.deletionDate));
    stmt->exec();
    return c.lastInsertRowId();
}

std::vector<Deletion> DeletionDao::getChangedPage(qint64 syncPoint) {
    // There is no ORDER BY: the order comes from walking the index that INDEXED BY forces. If that
    // index is dropped or renamed, preparing the statement fails instead of falling back to a
    // table scan.
    const std::string sql = "SELECT * FROM Deletions INDEXED BY index_Deletions_DeletionDate_asc_Id_asc "
                            "WHERE DeletionDate > " +
                            std::to_string(syncPoint) +
                            " AND DeletionDate <= 9223372036854775807 AND DeletionDate >= 0 LIMIT 2147483647";
    SQLite::Statement stmt(conn().database(), sql);
    std::vector<Deletion> rows;
    while (stmt.executeStep()) {
        Deletion d;
        d.type = stmt.getColumn("Type").getInt64();
        d.id = QString::fromUtf8(stmt.getColumn("Id").getText());
        d.deletionDate = stmt.getColumn("DeletionDate").getInt64();
        rows.push_back(std::move(d));
    }
    return rows;
}

qint64 DeletionDao::countChanged(qint64 syncPoint) {
    // The upper bound is the largest 64-bit value, so only syncPoint limits the count.
    return count(9223372036854775807LL, syncPoint);
}

qint64 DeletionDao::count(qint64 max, qint64 min) {
    auto stmt = conn().prepare("SELECT COUNT(*) FROM Deletions WHERE DeletionDate > ? AND DeletionDate <= ?");
    // The lower bound is bound first although it is the second parameter. count(20, 10) counts the
    // dates 11 to 20.
    stmt->bind(1, static_cast<int64_t>(min));
    stmt->bind(2, static_cast<int64_t>(max));
    stmt->executeStep();
    return stmt->getColumn(0).getInt64();
}

bool DeletionDao::isDeleted(qint64 type, qint64 id, qint64 lastModified) {
    // The comparison is strict: with lastModified 100, a deletion dated 100 does not count but one
    // dated 101 does.
    auto stmt = conn().prepare("SELECT EXISTS(SELECT 1 FROM Deletions WHERE Type = ? AND Id = ? AND DeletionDate > ?)");
    stmt->bind(1, static_cast<int64_t>(type));
    stmt->bind(2, std::to_string(id));
    stmt->bind(3, static_cast<int64_t>(lastModified));
    stmt->executeStep();
    return stmt->getColumn(0).getInt64() != 0;
}

bool DeletionDao::hasAny() {
    return conn().queryInt("SELECT EXISTS(SELECT 1 FROM Deletions)") != 0;
}

qint64 DeletionDao::deleteFor(qint64 type, qint64 id) {
    Connection& c = conn();
    auto stmt = c.prepare("DELETE FROM Deletions WHERE Type = ? AND Id = ?");
    stmt->bind(1, static_cast<int64_t>(type));
    stmt->bind(2, std::to_string(id));
    stmt->exec();
    return c.changes();
}

qint64 DeletionDao::deleteAll() {
    Connection& c = conn();
    c.exec("DELETE FROM Deletions");
    const qint64 n = c.changes();
    c.markChanged(QStringLiteral("Deletions")); // SQLite does not report an unconditional DELETE
    return n;
}

qint64 DeletionDao::lastRowId() {
    // MAX over an empty table is NULL, which becomes 0 here.
    return conn().queryInt("SELECT IFNULL(MAX(rowid), 0) FROM Deletions");
}

qint64 DeletionDao::deleteUpTo(qint64 rowId) {
    Connection& c = conn();
    // If lastRowId gave 7 and another deletion was then recorded as row 8, passing 7 leaves row 8
    // for the next push.
    auto stmt = c.prepare("DELETE FROM Deletions WHERE rowid <= ?");
    stmt->bind(1, static_cast<int64_t>(rowId));
    stmt->exec();
    return c.changes();
}

qint64 SyncCacheDao::deleteAll() {
    Connection& c = conn();
    c.exec("DELETE FROM SyncCaches");
    const qint64 n = c.changes();
    // Marked by hand for the same reason as in DeletionDao::deleteAll: the DELETE has no WHERE
    // clause.
    c.markChanged(QStringLiteral("SyncCaches"));
    return n;
}

} // namespace orbit
