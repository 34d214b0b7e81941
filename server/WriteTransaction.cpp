/*
 * The write lock outlasts the transaction: members are destroyed after the destructor's rollback.
 * If COMMIT throws, open_ stays true and the destructor rolls back.
 */
#include "WriteTransaction.h"

namespace orbit::server {

WriteTransaction::WriteTransaction(ServerDatabase& database, SQLite::Database& db)
    : lock_(database.writeLock()), db_(db) {
    db_.exec("BEGIN IMMEDIATE");
}

WriteTransaction::~WriteTransaction() {
    if (open_) {
        try {
            db_.exec("ROLLBACK");
        } catch (...) {
        }
    }
}

void WriteTransaction::commit() {
    db_.exec("COMMIT");
    open_ = false;
}

} // namespace orbit::server
