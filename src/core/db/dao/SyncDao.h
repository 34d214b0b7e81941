#pragma once

#include "core/base/Clock.h"
#include "core/db/AppDatabase.h"
#include "core/db/RowJournal.h"
#include "core/db/Transaction.h"
#include "core/db/records/Deletion.h"
#include "core/db/records/RecordIo.h"

#include <optional>
#include <string>
#include <vector>

namespace orbit {

// Deletes one row by id without recording a deletion (the pull and the purges use it).
int deleteRowByIdUntracked(Connection& conn, const char* table, qint64 id);
// The same for a row last changed before `deletionDate` only: a copy changed at or after a deletion
// outlives it, by the rule the server and the pull's newer-wins merge follow.
int deleteRowChangedBeforeUntracked(Connection& conn, const char* table, qint64 id, qint64 deletionDate);

// The contract every synchronised table shares: stamped local writes, deletions that leave a
// deletion record, the change queries the push pages through, and the untracked newer-wins write the
// pull applies. R supplies kTable, kTypeCode, kChangeIndex and its column list.
template <class R> class SyncDao {
public:
    virtual ~SyncDao() = default;

    // Stamps record.lastModified, inserts the full row and returns its row id. An existing Id fails.
    qint64 insertOne(R& record) {
        Connection& c = conn();
        noteForJournal(record.id);
        record.lastModified = Clock::now();
        auto stmt = c.prepare(insertSql());
        recordio::bind(*stmt, record);
        stmt->exec();
        return c.lastInsertRowId();
    }

    // Stamps record.lastModified and rewrites every column of its row; false when the row is gone.
    bool replaceOne(R& record) { return replaceRow(record, true); }

    // Records the deletion, then deletes the row; the deletion record is written even without a row.
    int deleteOne(const R& record) {
        Connection& c = conn();
        noteForJournal(record.id);
        // Inside a caller's transaction that transaction already makes the pair atomic; a savepoint
        // per record would only slow down whole-tree deletions.
        if (c.inTransaction()) {
            Deletion::add(record);
            return deleteRowByIdUntracked(c, R::kTable, record.id);
        }
        Transaction transaction(c);
        Deletion::add(record);
        const int n = deleteRowByIdUntracked(c, R::kTable, record.id);
        transaction.commit();
        return n;
    }

    std::optional<R> getOne(qint64 id) {
        auto stmt = conn().prepare(std::string("SELECT * FROM ") + R::kTable + " WHERE Id = ?");
        stmt->bind(1, static_cast<int64_t>(id));
        if (!stmt->executeStep())
            return std::nullopt;
        return recordio::read<R>(*stmt);
    }

    // One page of the rows changed after syncPoint, continuing after `after` (none: first page),
    // in (LastModified, Id) order.
    std::vector<R> getChangedPage(int limit, const R* after, qint64 syncPoint) {
        const qint64 lm = after ? after->lastModified : 0;
        const qint64 id = after ? after->id : 0;
        const std::string sql =
            std::string("SELECT * FROM ") + R::kTable + " INDEXED BY " + R::kChangeIndex + " WHERE LastModified > " +
            std::to_string(syncPoint) + " AND LastModified <= 9223372036854775807" + syncCacheExclusion() +
            " AND (LastModified > " + std::to_string(lm) + " OR LastModified = " + std::to_string(lm) + " AND Id > " +
            std::to_string(id) + ") ORDER BY LastModified ASC, Id ASC LIMIT " + std::to_string(limit);
        return selectRecords(sql);
    }

    // Rows with syncPoint <= LastModified < max: the push only asks whether it is above zero.
    qint64 countChanged(qint64 syncPoint) {
        const std::string sql = std::string("SELECT COUNT(*) as count FROM ") + R::kTable +
                                " WHERE LastModified >= " + std::to_string(syncPoint) +
                                " AND LastModified < 9223372036854775807" + syncCacheExclusion();
        SQLite::Statement stmt(conn().database(), sql);
        stmt.executeStep();
        return stmt.getColumn(0).getInt64();
    }

    // Writes a record from the server as it is (stamp kept). Refused when a newer local deletion is
    // recorded or when the local row is not older; on equal stamps the local row wins.
    bool upsertIfNewer(const R& record) {
        if (Deletion::isDeleted(record))
            return false;
        return upsertIfNewerWithoutDeletions(record);
    }

    // upsertIfNewer for a caller that holds the write transaction and found no deletion recorded at all
    // (DeletionDao::hasAny): no record can be refused for one, so the per-record look-up is skipped.
    bool upsertIfNewerWithoutDeletions(const R& record) {
        Connection& c = conn();
        auto stmt = c.prepare(upsertSql());
        recordio::bind(*stmt, record);
        stmt->exec();
        return c.changes() > 0;
    }

    int deleteByIdUntracked(qint64 id) { return deleteRowByIdUntracked(conn(), R::kTable, id); }

    // All rows of a select whose columns are the table's, in order.
    std::vector<R> selectRecords(const std::string& sql) {
        SQLite::Statement stmt(conn().database(), sql);
        return readAll(stmt);
    }

protected:
    static Connection& conn() { return AppDatabase::instance().connection(); }

    // Hands the row as stored to the operation journal recording on this thread, before the first
    // write of the operation to it.
    void noteForJournal(qint64 id) {
        if (RowJournal* journal = RowJournal::active(); journal && !journal->hasRow(R::kTypeCode, id))
            journal->noteRow<R>(id, getOne(id));
    }

    static std::vector<R> readAll(SQLite::Statement& stmt) {
        std::vector<R> rows;
        while (stmt.executeStep())
            rows.push_back(recordio::read<R>(stmt));
        return rows;
    }

    bool replaceRow(R& record, bool stamp) {
        Connection& c = conn();
        noteForJournal(record.id);
        if (stamp)
            record.lastModified = Clock::now();
        auto stmt = c.prepare(updateSql());
        recordio::bind(*stmt, record);
        stmt->bind(int(R::columns().size()) + 1, static_cast<int64_t>(record.id));
        stmt->exec();
        return c.changes() > 0;
    }

    // Deletes, one statement each, the rows whose ids the select yields; returns how many it found.
    int purgeIds(const std::string& selectIdsSql) {
        Connection& c = conn();
        Transaction transaction(c);
        std::vector<qint64> ids;
        {
            SQLite::Statement stmt(c.database(), selectIdsSql);
            while (stmt.executeStep())
                ids.push_back(stmt.getColumn(0).getInt64());
        }
        for (qint64 id : ids)
            deleteRowByIdUntracked(c, R::kTable, id);
        transaction.commit();
        return int(ids.size());
    }

    static std::string columnList() {
        std::string out;
        for (const auto& column : R::columns()) {
            if (!out.empty())
                out += ", ";
            out += column.name;
        }
        return out;
    }

    static std::string placeholders() {
        std::string out;
        for (std::size_t i = 0; i < R::columns().size(); ++i)
            out += i ? ", ?" : "?";
        return out;
    }

    static const std::string& insertSql() {
        static const std::string sql =
            std::string("INSERT INTO ") + R::kTable + " (" + columnList() + ") VALUES (" + placeholders() + ")";
        return sql;
    }

    static const std::string& updateSql() {
        static const std::string sql = [] {
            std::string set;
            for (const auto& column : R::columns()) {
                if (!set.empty())
                    set += ", ";
                set += std::string(column.name) + " = ?";
            }
            return std::string("UPDATE ") + R::kTable + " SET " + set + " WHERE Id = ?";
        }();
        return sql;
    }

    static const std::string& upsertSql() {
        static const std::string sql = [] {
            std::string set;
            for (const auto& column : R::columns()) {
                if (std::string_view(column.name) == "Id")
                    continue;
                if (!set.empty())
                    set += ", ";
                set += std::string(column.name) + " = excluded." + column.name;
            }
            return std::string("INSERT INTO ") + R::kTable + " (" + columnList() + ") VALUES (" + placeholders() +
                   ") ON CONFLICT(Id) DO UPDATE SET " + set + " WHERE " + R::kTable +
                   ".LastModified < excluded.LastModified";
        }();
        return sql;
    }

    static std::string syncCacheExclusion() {
        return " AND NOT EXISTS(SELECT 1 FROM SyncCaches WHERE RAction = 1 AND RId = Id AND RType = " +
               std::to_string(R::kTypeCode) + ")";
    }
};

} // namespace orbit
