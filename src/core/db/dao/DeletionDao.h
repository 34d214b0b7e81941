#pragma once

#include "core/db/records/Deletion.h"

#include <vector>

namespace orbit {

class DeletionDao {
public:
    qint64 insertOne(const Deletion& deletion);
    // Every deletion newer than syncPoint, in (DeletionDate, Id) order; no batching.
    std::vector<Deletion> getChangedPage(qint64 syncPoint);
    qint64 countChanged(qint64 syncPoint);
    // Rows with min < DeletionDate <= max.
    qint64 count(qint64 max, qint64 min);
    bool isDeleted(qint64 type, qint64 id, qint64 lastModified);
    // Whether any deletion is recorded at all.
    bool hasAny();
    // Forgets the recorded deletions of this record (its deletion was taken back before a push); returns
    // how many.
    qint64 deleteFor(qint64 type, qint64 id);
    static qint64 deleteAll();
    // The newest row's position; rows recorded later always lie above it.
    static qint64 lastRowId();
    // Deletes the rows recorded up to `rowId` (those a push has read), keeping any recorded since.
    static qint64 deleteUpTo(qint64 rowId);
};

class SyncCacheDao {
public:
    static qint64 deleteAll();
};

} // namespace orbit
