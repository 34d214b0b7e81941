#pragma once

#include "core/db/LiveQuery.h"
#include "core/db/dao/SyncDao.h"
#include "core/db/records/KbList.h"

#include <vector>

namespace orbit {

// KbLists.
class KbListDao : public SyncDao<KbList> {
public:
    using Rows = std::vector<KbList>;

    // The lists of a kanban in display order (CustomOrder, then Id).
    LiveQueryPtr<Rows> watchForKanban(qint64 kanbanId);
    // Unordered.
    Rows getAllForKanban(qint64 kanbanId);

    // Deletes, without deletion records, the lists whose kanban no longer exists; returns how many.
    int purgeOrphans();
};

} // namespace orbit
