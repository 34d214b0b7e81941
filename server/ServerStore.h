#pragma once

#include "SqlRows.h"

#include <filesystem>
#include <memory>
#include <string>

namespace orbit::server {

// One transaction of a request. Statements are written with $1, $2, … placeholders and in the SQL both
// databases understand; the few differences are asked for by name (forUpdate(), isSqlite()). Statements
// are prepared once per connection and reused. Rolls back unless committed.
class StoreTransaction {
public:
    virtual ~StoreTransaction() = default;
    virtual SqlRows query(const std::string& sql, const SqlParams& params = {}) = 0;
    // Returns the number of rows changed.
    virtual int64_t exec(const std::string& sql, const SqlParams& params = {}) = 0;
    virtual void commit() = 0;
    virtual bool isSqlite() const = 0;
    // Appended to a SELECT that reads a row the transaction will change: it locks that row until the end
    // of the transaction where several processes share the database (SQLite's writers are serialised
    // anyway).
    const char* forUpdate() const { return isSqlite() ? "" : " FOR UPDATE"; }
};

// Where the server keeps its state: accounts, tokens, codes, limits, records, deletions and pull cursors.
// Nothing a request depends on stays in the process, so several processes can share one PostgreSQL
// database.
class ServerStore {
public:
    enum class Access {
        Read,  // a consistent snapshot; no writes
        Write, // the request's writes, applied together
        // As Write, but the commit need not wait for the disk where the database allows it: it becomes
        // durable with the next synced commit of any transaction (the log is written in order), so a
        // request that answers only after a Write commit of its own loses nothing it was told is stored.
        WriteUnsynced,
    };
    virtual ~ServerStore() = default;
    virtual std::unique_ptr<StoreTransaction> begin(Access access) = 0;
    virtual std::string description() const = 0;

    // "postgresql://…" (or "postgres://…") opens PostgreSQL; an empty text the SQLite file `sqliteFile`.
    static std::unique_ptr<ServerStore> open(const std::string& database, const std::filesystem::path& sqliteFile);
    static bool isPostgresUrl(const std::string& database);
};

} // namespace orbit::server
