#include "core/search/SearchNoteBatch.h"

#include "core/db/Connection.h"
#include "core/search/SearchIndex.h"

#include <sqlite3.h>

namespace orbit {

SearchNoteBatch::SearchNoteBatch(Connection& conn) : conn_(conn) {
    if (conn_.hasRowObserver())
        return;
    int on = 1;
    sqlite3_db_config(conn_.handle(), SQLITE_DBCONFIG_ENABLE_TRIGGER, -1, &on);
    triggersWereOn_ = on != 0;
    // Turning them off makes SQLite prepare this connection's cached statements again at their next use,
    // a few milliseconds at most; the triggers would cost several microseconds for every row.
    sqlite3_db_config(conn_.handle(), SQLITE_DBCONFIG_ENABLE_TRIGGER, 0, nullptr);
    conn_.setRowObserver([this](const char* table, long long rowid) { note(table, rowid); });
    open_ = true;
}

SearchNoteBatch::~SearchNoteBatch() {
    stop();
}

void SearchNoteBatch::stop() {
    if (!open_)
        return;
    open_ = false;
    conn_.setRowObserver({});
    sqlite3_db_config(conn_.handle(), SQLITE_DBCONFIG_ENABLE_TRIGGER, triggersWereOn_ ? 1 : 0, nullptr);
}

void SearchNoteBatch::note(const char* table, qint64 rowid) {
    if (!current_ || current_->table != table) {
        current_ = nullptr;
        for (Written& written : written_)
            if (written.table == table)
                current_ = &written;
        if (!current_) {
            written_.push_back({table, SearchIndex::indexesTable(table), {}});
            current_ = &written_.back();
        }
    }
    // Every table's id is its rowid. A row written twice is noted twice, as the triggers would.
    if (current_->indexed)
        current_->ids.push_back(rowid);
}

void SearchNoteBatch::finish() {
    if (!open_)
        return;
    stop();
    for (const Written& written : written_)
        if (written.indexed)
            SearchIndex::noteWritten(conn_, written.table, written.ids);
    written_.clear();
    current_ = nullptr;
}

} // namespace orbit
