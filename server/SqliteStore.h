#pragma once

#include "ServerStore.h"

#include <SQLiteCpp/Database.h>
#include <SQLiteCpp/Statement.h>

#include <filesystem>
#include <map>
#include <memory>
#include <mutex>
#include <vector>

namespace orbit::server {

// The embedded database: one SQLite file (WAL) behind a small pool of connections. Readers run side by
// side; writers queue on an in-process lock instead of SQLite's sleeping busy handler, so one process owns
// the file.
class SqliteStore : public ServerStore {
public:
    explicit SqliteStore(std::filesystem::path file);
    std::unique_ptr<StoreTransaction> begin(Access access) override;
    std::string description() const override { return file_.string(); }

    struct Connection {
        std::unique_ptr<SQLite::Database> db;
        std::map<std::string, std::unique_ptr<SQLite::Statement>, std::less<>> statements;
    };
    std::unique_ptr<Connection> acquire();
    void release(std::unique_ptr<Connection> connection);
    std::mutex& writeLock() { return writeLock_; }

private:
    std::unique_ptr<Connection> openConnection();

    std::filesystem::path file_;
    std::mutex poolMutex_;
    std::vector<std::unique_ptr<Connection>> idle_;
    std::mutex writeLock_;
};

} // namespace orbit::server
