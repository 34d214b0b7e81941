#include "ServerDatabase.h"

#include <sqlite3.h>

namespace orbit::server {

ServerDatabase::ServerDatabase(const std::filesystem::path& file) : file_(file) {
    auto db = openConnection();
    createSchema(*db);
    idle_.push_back(std::move(db));
}

std::unique_ptr<SQLite::Database> ServerDatabase::openConnection() {
    // A connection serves one request at a time (the pool hands it over under its lock), so SQLite's own
    // per-call locking (FULLMUTEX) would only cost time on every statement.
    auto db = std::make_unique<SQLite::Database>(file_.string(),
                                                 SQLite::OPEN_READWRITE | SQLite::OPEN_CREATE | SQLite::OPEN_NOMUTEX);
    db->setBusyTimeout(10000);
    db->exec("PRAGMA journal_mode=WAL");
    // FULL: a push is answered only after its transaction reached the disk, so a power cut cannot take
    // back records a device was told are stored (under WAL, NORMAL may lose the last commits). That is
    // one WAL sync per request, not per record.
    db->exec("PRAGMA synchronous=FULL");
    db->exec("PRAGMA foreign_keys=OFF");
    return db;
}

void ServerDatabase::createSchema(SQLite::Database& db) {
    db.exec(R"SQL(
CREATE TABLE IF NOT EXISTS accounts(
    id INTEGER PRIMARY KEY,
    email TEXT NOT NULL UNIQUE,
    user_name TEXT NOT NULL DEFAULT '',
    app_uid TEXT NOT NULL,
    salt BLOB NOT NULL,
    pwd_hash BLOB NOT NULL,
    iterations INTEGER NOT NULL,
    created INTEGER NOT NULL,
    failed_logins INTEGER NOT NULL DEFAULT 0,
    locked_until INTEGER NOT NULL DEFAULT 0,
    last_seq INTEGER NOT NULL DEFAULT 0);
CREATE TABLE IF NOT EXISTS tokens(
    id INTEGER PRIMARY KEY,
    account_id INTEGER NOT NULL,
    token_hash BLOB NOT NULL UNIQUE,
    created INTEGER NOT NULL,
    last_used INTEGER NOT NULL);
CREATE INDEX IF NOT EXISTS tokens_account ON tokens(account_id);
CREATE TABLE IF NOT EXISTS auth_codes(
    email TEXT PRIMARY KEY,
    code_hash BLOB NOT NULL,
    expires INTEGER NOT NULL,
    attempts INTEGER NOT NULL DEFAULT 0,
    window_start INTEGER NOT NULL DEFAULT 0);
CREATE TABLE IF NOT EXISTS records(
    account_id INTEGER NOT NULL,
    type INTEGER NOT NULL,
    id INTEGER NOT NULL,
    last_modified INTEGER NOT NULL,
    seq INTEGER NOT NULL,
    data TEXT NOT NULL,
    PRIMARY KEY(account_id, type, id));
CREATE INDEX IF NOT EXISTS records_order ON records(account_id, type, last_modified, id);
CREATE INDEX IF NOT EXISTS records_seq ON records(account_id, type, seq);
CREATE TABLE IF NOT EXISTS deletions(
    account_id INTEGER NOT NULL,
    type INTEGER NOT NULL,
    id TEXT NOT NULL,
    deletion_date INTEGER NOT NULL,
    seq INTEGER NOT NULL,
    PRIMARY KEY(account_id, type, id));
CREATE INDEX IF NOT EXISTS deletions_order ON deletions(account_id, deletion_date, type, id);
CREATE INDEX IF NOT EXISTS deletions_seq ON deletions(account_id, seq);
CREATE TABLE IF NOT EXISTS pull_cursors(
    token_id INTEGER NOT NULL,
    tbl TEXT NOT NULL,
    sync_point INTEGER NOT NULL,
    ceiling INTEGER NOT NULL,
    PRIMARY KEY(token_id, tbl));
PRAGMA user_version = 1;
)SQL");
}

ServerDatabase::Lease ServerDatabase::acquire() {
    {
        std::lock_guard lock(poolMutex_);
        if (!idle_.empty()) {
            auto db = std::move(idle_.back());
            idle_.pop_back();
            return Lease(*this, std::move(db));
        }
    }
    return Lease(*this, openConnection());
}

ServerDatabase::Lease::Lease(ServerDatabase& owner, std::unique_ptr<SQLite::Database> db)
    : owner_(&owner), db_(std::move(db)) {}

ServerDatabase::Lease::~Lease() {
    if (!db_)
        return;
    // A connection left inside a transaction (an exception mid-request) must not go back to the pool.
    if (sqlite3_get_autocommit(db_->getHandle()) == 0) {
        try {
            db_->exec("ROLLBACK");
        } catch (...) {
            return;
        }
    }
    std::lock_guard lock(owner_->poolMutex_);
    owner_->idle_.push_back(std::move(db_));
}

} // namespace orbit::server
