/*
 * Picks the storage backend from the database text: a PostgreSQL address gets the PostgreSQL
 * store, anything else the SQLite file.
 */
#include "ServerStore.h"

#include "PostgresStore.h"
#include "SqliteStore.h"

namespace orbit::server {

bool ServerStore::isPostgresUrl(const std::string& database) {
    // Searching backwards from position 0 can match only at the start, so this is a case-sensitive
    // prefix test.
    return database.rfind("postgresql://", 0) == 0 || database.rfind("postgres://", 0) == 0;
}

std::unique_ptr<ServerStore> ServerStore::open(const std::string& database, const std::filesystem::path& sqliteFile) {
    if (isPostgresUrl(database))
        return std::make_unique<PostgresStore>(database);
    return std::make_unique<SqliteStore>(sqliteFile);
}

} // namespace orbit::server
