#pragma once

#include "core/db/Connection.h"

namespace orbit {

// RAII transaction on this thread's connection. Nested uses become savepoints, so a model operation
// can wrap DAO calls that open their own. Not committed = rolled back at destruction.
class Transaction {
public:
    explicit Transaction(Connection& connection);
    Transaction();
    ~Transaction();
    Transaction(const Transaction&) = delete;
    Transaction& operator=(const Transaction&) = delete;

    void commit();
    Connection& connection() { return conn_; }

private:
    Connection& conn_;
    bool done_ = false;
};

} // namespace orbit
