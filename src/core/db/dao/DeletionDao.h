#pragma once

#include "core/db/records/Deletion.h"

#include <vector>

namespace orbit {

class DeletionDao {
public:
    qint64 insertOne(const Deletion& deletion);
    // Every deletion newer than syncPoint, in (DeletionDate, Id) order; no batching.
    std::vector<Deletion> getChanged2(qint64 syncPoint);
    qint64 countChanged(qint64 syncPoint);
    // Rows with min < DeletionDate <= max.
    qint64 count(qint64 max, qint64 min);
    bool isDeleted(qint64 type, qint64 id, qint64 lastModified);
    static qint64 deleteAll();
};

class SyncCacheDao {
public:
    static qint64 deleteAll();
};

} // namespace orbit
