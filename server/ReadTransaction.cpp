/*
 * Holds a deferred SQLite transaction for the object's lifetime; the snapshot starts at the first
 * read.
 */
#include "ReadTransaction.h"

namespace orbit::server {

ReadTransaction::ReadTransaction(SQLite::Database& db) : db_(db) {
    db_.exec("BEGIN");
}

ReadTransaction::~ReadTransaction() {
    try {
        db_.exec("COMMIT");
    } catch (...) {
    }
}

} // namespace orbit::server
