/*
 * Begins work on a connection at construction and rolls it back at destruction unless commit() has
 * succeeded.
 */
#include "core/db/Transaction.h"

#include "core/base/Log.h"
#include "core/db/AppDatabase.h"

namespace orbit {

Transaction::Transaction(Connection& connection) : conn_(connection) {
    conn_.begin();
}

Transaction::Transaction() : Transaction(AppDatabase::instance().connection()) {}

Transaction::~Transaction() {
    if (done_)
        return;
    // An exception leaving a destructor would end the program, so a failed rollback is only
    // logged.
    try {
        conn_.rollback();
    } catch (const std::exception& e) {
        Log::e(QStringLiteral("Transaction"),
               QStringLiteral("rollback() - failed with ") + QString::fromUtf8(e.what()));
    }
}

void Transaction::commit() {
    conn_.commit();
    // Set only after the commit returned, so a commit that throws still leads to a rollback.
    done_ = true;
}

} // namespace orbit
