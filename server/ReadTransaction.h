#pragma once

#include <SQLiteCpp/Database.h>

namespace orbit::server {

// A consistent snapshot for a request that only reads.
class ReadTransaction {
public:
    explicit ReadTransaction(SQLite::Database& db);
    ~ReadTransaction();
    ReadTransaction(const ReadTransaction&) = delete;
    ReadTransaction& operator=(const ReadTransaction&) = delete;

private:
    SQLite::Database& db_;
};

} // namespace orbit::server
