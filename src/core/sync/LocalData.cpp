#include "core/sync/LocalData.h"

#include "core/db/AppDatabase.h"
#include "core/db/SyncTables.h"
#include "core/db/Transaction.h"

#include <QString>

#include <string>
#include <vector>

namespace orbit {

namespace {

// The synchronised tables, the deletions waiting to be pushed, and what hangs off the records: the
// reminder entries and the sync caches. Names are constants.
std::vector<std::string> accountTables(bool withDependents) {
    std::vector<std::string> tables{"Deletions"};
    for (const SyncTable& table : SyncTables::all())
        tables.emplace_back(table.table);
    if (withDependents) {
        tables.emplace_back("TodoEntries");
        tables.emplace_back("SyncCaches");
    }
    return tables;
}

} // namespace

bool LocalData::isEmpty() {
    Connection& conn = AppDatabase::instance().connection();
    for (const std::string& table : accountTables(false))
        if (conn.queryInt("SELECT EXISTS (SELECT 1 FROM " + table + ")") != 0)
            return false;
    return true;
}

void LocalData::erase() {
    Connection& conn = AppDatabase::instance().connection();
    Transaction transaction(conn);
    for (const std::string& table : accountTables(true)) {
        conn.exec("DELETE FROM " + table);
        // SQLite reports no rows for a DELETE without WHERE.
        conn.markChanged(QString::fromStdString(table));
    }
    transaction.commit();
}

} // namespace orbit
