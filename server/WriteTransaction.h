#pragma once

#include "ServerDatabase.h"

#include <mutex>

namespace orbit::server {

// One request's writes: holds the server's write lock and an IMMEDIATE transaction; rolls back unless
// committed.
class WriteTransaction {
public:
    WriteTransaction(ServerDatabase& database, SQLite::Database& db);
    ~WriteTransaction();
    WriteTransaction(const WriteTransaction&) = delete;
    WriteTransaction& operator=(const WriteTransaction&) = delete;
    void commit();

private:
    std::unique_lock<std::mutex> lock_;
    SQLite::Database& db_;
    bool open_ = true;
};

} // namespace orbit::server
