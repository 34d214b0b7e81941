#pragma once

#include "core/db/dao/SyncDao.h"

namespace orbit::test {

// Adds a record of any synchronised table to the open database through its table's data-access contract, which
// stamps LastModified as the program's own writes do, and returns it as stored. An existing id fails.
template <class R> R stored(R record) {
    SyncDao<R>().insertOne(record);
    return record;
}

} // namespace orbit::test
