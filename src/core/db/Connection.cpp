#include "core/db/Connection.h"

#include "core/db/ChangeHub.h"

#include <sqlite3.h>

namespace orbit {

Connection::Connection(const QString& path) : path_(path) {
    // A connection belongs to one thread (AppDatabase keeps one per thread), so SQLite's lock around every
    // call on it would only cost time: a pull or a tree copy makes hundreds of thousands of those calls.
    db_ = std::make_unique<SQLite::Database>(path.toStdString(),
                                             SQLite::OPEN_READWRITE | SQLite::OPEN_CREATE | SQLite::OPEN_NOMUTEX, 5000);
    // WAL lets the sync worker read and write beside the UI; FULL makes a committed edit survive a
    // power cut. journal_mode is the first statement that reads the file, so a file that is not a
    // database fails here, before anything is written to it.
    db_->exec("PRAGMA journal_mode=WAL");
    db_->exec("PRAGMA synchronous=FULL");
    // A page cache of up to 32 MB instead of SQLite's 2 MB: the calendar's month page reads rows
    // spread over the whole task and card tables, and re-reading them from the OS costs it 3-4x.
    db_->exec("PRAGMA cache_size=-32000");
    // Savepoints inside a transaction keep their sub-journals in memory instead of temporary files.
    db_->exec("PRAGMA temp_store=MEMORY");
    sqlite3_update_hook(db_->getHandle(), &Connection::onUpdate, this);
    sqlite3_commit_hook(db_->getHandle(), &Connection::onCommit, this);
    sqlite3_rollback_hook(db_->getHandle(), &Connection::onRollback, this);
}

Connection::~Connection() {
    cache_.clear();
    if (db_) {
        sqlite3_update_hook(db_->getHandle(), nullptr, nullptr);
        sqlite3_commit_hook(db_->getHandle(), nullptr, nullptr);
        sqlite3_rollback_hook(db_->getHandle(), nullptr, nullptr);
    }
}

sqlite3* Connection::handle() const {
    return db_->getHandle();
}

Connection::Stmt::Stmt(Slot* slot, std::unique_ptr<SQLite::Statement> statement)
    : slot_(slot), statement_(std::move(statement)) {}

Connection::Stmt::Stmt(Stmt&& other) noexcept : slot_(other.slot_), statement_(std::move(other.statement_)) {}

Connection::Stmt::~Stmt() {
    if (statement_) // not moved from
        release(*slot_, std::move(statement_));
}

Connection::Stmt Connection::prepare(const std::string& sql) {
    // One look-up per use, and the text copied only the first time: a pull prepares its upsert for every record.
    Slot& slot = cache_.try_emplace(sql).first->second;
    if (slot)
        return Stmt(&slot, std::move(slot));
    // Never prepared, or checked out: a nested use of the same text gets its own statement.
    return Stmt(&slot, std::make_unique<SQLite::Statement>(*db_, sql));
}

void Connection::release(Slot& slot, std::unique_ptr<SQLite::Statement> statement) {
    try {
        statement->reset();
        statement->clearBindings();
    } catch (...) {
        return; // a statement that cannot be reset is not reused
    }
    if (!slot)
        slot = std::move(statement);
}

void Connection::exec(const std::string& sql) {
    db_->exec(sql);
}

qint64 Connection::queryInt(const std::string& sql) {
    Stmt stmt = prepare(sql);
    if (!stmt->executeStep())
        return 0;
    return stmt->getColumn(0).getInt64();
}

qint64 Connection::changes() const {
    return sqlite3_changes64(db_->getHandle());
}

qint64 Connection::lastInsertRowId() const {
    return sqlite3_last_insert_rowid(db_->getHandle());
}

void Connection::markChanged(const QString& table) {
    pending_.insert(table);
    if (depth_ == 0) {
        ChangeHub::instance().notify(pending_);
        pending_.clear();
        lastChanged_.clear();
    }
}

void Connection::begin() {
    if (depth_ == 0)
        db_->exec("BEGIN IMMEDIATE");
    else
        db_->exec("SAVEPOINT sp" + std::to_string(depth_));
    ++depth_;
}

void Connection::commit() {
    // The depth only drops once the statement succeeded; a failed COMMIT is rolled back by the owner.
    if (depth_ == 1)
        db_->exec("COMMIT");
    else
        db_->exec("RELEASE sp" + std::to_string(depth_ - 1));
    --depth_;
}

void Connection::rollback() {
    --depth_;
    if (depth_ == 0) {
        if (!sqlite3_get_autocommit(db_->getHandle()))
            db_->exec("ROLLBACK");
    } else {
        db_->exec("ROLLBACK TO sp" + std::to_string(depth_));
        db_->exec("RELEASE sp" + std::to_string(depth_));
    }
}

void Connection::onUpdate(void* self, int, const char*, const char* table, long long rowid) {
    // Called for every row written; a run of rows of one table is the common case.
    auto* conn = static_cast<Connection*>(self);
    if (conn->rowObserver_)
        conn->rowObserver_(table, rowid);
    if (conn->lastChanged_ == table)
        return;
    conn->lastChanged_ = table;
    conn->pending_.insert(QString::fromUtf8(table));
}

int Connection::onCommit(void* self) {
    auto* conn = static_cast<Connection*>(self);
    if (!conn->pending_.isEmpty()) {
        ChangeHub::instance().notify(conn->pending_);
        conn->pending_.clear();
    }
    conn->lastChanged_.clear();
    return 0;
}

void Connection::onRollback(void* self) {
    auto* conn = static_cast<Connection*>(self);
    // A savepoint rolled back inside a live transaction does not call this hook, so the names it
    // collected may cause one spare re-run of a live query; never a missed one.
    conn->pending_.clear();
    conn->lastChanged_.clear();
}

} // namespace orbit
