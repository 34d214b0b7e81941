#include "SqliteStore.h"

#include <sqlite3.h>

namespace orbit::server {

namespace {

// Both databases read the same statements: $N becomes SQLite's ?N (outside quoted text).
std::string toSqlitePlaceholders(const std::string& sql) {
    std::string out;
    out.reserve(sql.size());
    char quote = 0;
    for (std::size_t i = 0; i < sql.size(); ++i) {
        const char c = sql[i];
        if (quote) {
            if (c == quote)
                quote = 0;
        } else if (c == '\'' || c == '"') {
            quote = c;
        } else if (c == '$' && i + 1 < sql.size() && sql[i + 1] >= '0' && sql[i + 1] <= '9') {
            out.push_back('?');
            continue;
        }
        out.push_back(c);
    }
    return out;
}

const char* kSchema = R"SQL(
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
CREATE TABLE IF NOT EXISTS rate_limits(
    kind TEXT NOT NULL,
    subject TEXT NOT NULL,
    window_start INTEGER NOT NULL,
    hits INTEGER NOT NULL,
    PRIMARY KEY(kind, subject));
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
)SQL";

class SqliteTransaction : public StoreTransaction {
public:
    SqliteTransaction(SqliteStore& store, ServerStore::Access access) : store_(store), connection_(store.acquire()) {
        if (access == ServerStore::Access::Read) {
            connection_->db->exec("BEGIN");
            return;
        }
        lock_ = std::unique_lock(store.writeLock());
        if (access == ServerStore::Access::WriteUnsynced) {
            // Under WAL, NORMAL appends the commit to the log without syncing it; the next FULL commit
            // syncs the log with everything before it. The level can only change outside a transaction.
            connection_->db->exec("PRAGMA synchronous=NORMAL");
            unsynced_ = true;
        }
        try {
            connection_->db->exec("BEGIN IMMEDIATE");
        } catch (...) {
            if (unsynced_)
                connection_.reset(); // it must not serve a later transaction at NORMAL
            throw;
        }
    }

    ~SqliteTransaction() override {
        if (open_) {
            try {
                connection_->db->exec("ROLLBACK");
            } catch (...) {
                return; // a connection in an unknown state does not go back to the pool
            }
        }
        if (unsynced_ && !restoreSynchronous())
            return;
        store_.release(std::move(connection_));
    }

    SqlRows query(const std::string& sql, const SqlParams& params) override {
        SQLite::Statement& statement = prepare(sql, params);
        const int columns = statement.getColumnCount();
        SqlRows rows(columns);
        try {
            while (statement.executeStep()) {
                for (int i = 0; i < columns; ++i) {
                    const SQLite::Column column = statement.getColumn(i);
                    if (column.isInteger())
                        rows.add(std::to_string(column.getInt64()));
                    else if (column.isBlob())
                        rows.add(std::string(static_cast<const char*>(column.getBlob()),
                                             static_cast<std::size_t>(column.getBytes())));
                    else
                        rows.add(column.getString());
                }
            }
        } catch (...) {
            statement.reset();
            throw;
        }
        statement.reset();
        return rows;
    }

    int64_t exec(const std::string& sql, const SqlParams& params) override {
        SQLite::Statement& statement = prepare(sql, params);
        int changed = 0;
        try {
            changed = statement.exec();
        } catch (...) {
            statement.reset();
            throw;
        }
        statement.reset();
        return changed;
    }

    void commit() override {
        connection_->db->exec("COMMIT");
        open_ = false;
    }

    bool isSqlite() const override { return true; }

private:
    bool restoreSynchronous() {
        try {
            connection_->db->exec("PRAGMA synchronous=FULL");
            return true;
        } catch (...) {
            return false; // not back in the pool: it would go on committing without syncing
        }
    }

    SQLite::Statement& prepare(const std::string& sql, const SqlParams& params) {
        auto it = connection_->statements.find(sql);
        if (it == connection_->statements.end())
            it = connection_->statements
                     .emplace(sql, std::make_unique<SQLite::Statement>(*connection_->db, toSqlitePlaceholders(sql)))
                     .first;
        SQLite::Statement& statement = *it->second;
        statement.clearBindings();
        for (std::size_t i = 0; i < params.size(); ++i) {
            const int index = static_cast<int>(i + 1);
            if (const auto* number = std::get_if<int64_t>(&params[i]))
                statement.bind(index, *number);
            else if (const auto* text = std::get_if<std::string>(&params[i]))
                statement.bind(index, *text);
            else {
                const std::string& bytes = std::get<SqlBlob>(params[i]).bytes;
                statement.bind(index, bytes.data(), static_cast<int>(bytes.size()));
            }
        }
        return statement;
    }

    SqliteStore& store_;
    std::unique_ptr<SqliteStore::Connection> connection_;
    std::unique_lock<std::mutex> lock_;
    bool open_ = true;
    bool unsynced_ = false;
};

} // namespace

SqliteStore::SqliteStore(std::filesystem::path file) : file_(std::move(file)) {
    auto connection = openConnection();
    connection->db->exec(kSchema);
    idle_.push_back(std::move(connection));
}

std::unique_ptr<SqliteStore::Connection> SqliteStore::openConnection() {
    // A connection serves one request at a time (the pool hands it over under its lock), so SQLite's own
    // per-call locking (FULLMUTEX) would only cost time on every statement.
    auto connection = std::make_unique<Connection>();
    connection->db = std::make_unique<SQLite::Database>(file_.string(), SQLite::OPEN_READWRITE | SQLite::OPEN_CREATE |
                                                                            SQLite::OPEN_NOMUTEX);
    SQLite::Database& db = *connection->db;
    db.setBusyTimeout(10000);
    db.exec("PRAGMA journal_mode=WAL");
    // FULL: a push is answered only after its transaction reached the disk, so a power cut cannot take
    // back records a device was told are stored (under WAL, NORMAL may lose the last commits). That is
    // one WAL sync per transaction, not per record.
    db.exec("PRAGMA synchronous=FULL");
    db.exec("PRAGMA foreign_keys=OFF");
    // A statement that upserts several records keeps the pages it changes in a statement journal, to undo
    // it alone should it fail halfway; in memory (a few pages) rather than in a temporary file.
    db.exec("PRAGMA temp_store=MEMORY");
    return connection;
}

std::unique_ptr<StoreTransaction> SqliteStore::begin(Access access) {
    return std::make_unique<SqliteTransaction>(*this, access);
}

std::unique_ptr<SqliteStore::Connection> SqliteStore::acquire() {
    {
        std::lock_guard lock(poolMutex_);
        if (!idle_.empty()) {
            auto connection = std::move(idle_.back());
            idle_.pop_back();
            return connection;
        }
    }
    return openConnection();
}

void SqliteStore::release(std::unique_ptr<Connection> connection) {
    if (!connection || sqlite3_get_autocommit(connection->db->getHandle()) == 0)
        return;
    std::lock_guard lock(poolMutex_);
    idle_.push_back(std::move(connection));
}

} // namespace orbit::server
