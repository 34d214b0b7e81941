#pragma once

#include <SQLiteCpp/Database.h>

#include <condition_variable>
#include <filesystem>
#include <memory>
#include <mutex>
#include <vector>

namespace orbit::server {

// The server's one SQLite database (WAL) behind a small pool of connections: readers run side by side,
// writers queue on an in-process lock (WriteTransaction) instead of SQLite's sleeping busy handler.
class ServerDatabase {
public:
    explicit ServerDatabase(const std::filesystem::path& file);

    // A pooled connection for the lifetime of the lease.
    class Lease {
    public:
        Lease(ServerDatabase& owner, std::unique_ptr<SQLite::Database> db);
        Lease(Lease&&) = default;
        ~Lease();
        SQLite::Database& operator*() { return *db_; }
        SQLite::Database* operator->() { return db_.get(); }

    private:
        ServerDatabase* owner_;
        std::unique_ptr<SQLite::Database> db_;
    };

    Lease acquire();
    std::mutex& writeLock() { return writeLock_; }

private:
    std::unique_ptr<SQLite::Database> openConnection();
    void createSchema(SQLite::Database& db);

    std::filesystem::path file_;
    std::mutex poolMutex_;
    std::vector<std::unique_ptr<SQLite::Database>> idle_;
    std::mutex writeLock_;
};

} // namespace orbit::server
