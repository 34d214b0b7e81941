#pragma once

#include "core/db/LiveQuery.h"
#include "core/db/dao/SyncDao.h"
#include "core/db/records/KbLabel.h"

#include <vector>

namespace orbit {

// KbLabels. A label belongs to one owner, a kanban (its label set) or a card (a label attached to it).
class KbLabelDao : public SyncDao<KbLabel> {
public:
    using Rows = std::vector<KbLabel>;

    // Ordered by Id.
    LiveQueryPtr<Rows> watchForOwner(qint64 ownerId);
    // Unordered.
    Rows getAllForOwner(qint64 ownerId);
    // Labels other owners use whose name this owner does not have yet, one per name, at most 100;
    // re-run on every write to KbLabels. Unordered.
    LiveQueryPtr<Rows> watchRecentlyUsed(qint64 ownerId);

    // Deletes, without deletion records, the labels made by the program (Id above 10000000) whose
    // owner is neither a card nor a kanban; built-in labels with small ids stay. Returns how many.
    int purgeOrphans();
};

} // namespace orbit
