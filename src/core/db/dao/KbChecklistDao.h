#pragma once

#include "core/db/LiveQuery.h"
#include "core/db/dao/SyncDao.h"
#include "core/db/records/KbChecklist.h"

#include <vector>

namespace orbit {

// KbChecklists.
class KbChecklistDao : public SyncDao<KbChecklist> {
public:
    using Rows = std::vector<KbChecklist>;

    // Rewrites the row. With stamp false the record keeps its lastModified, so a change of local-only
    // state (the expanded flag) is not pushed as a change.
    bool replaceOne(KbChecklist& record, bool stamp = true) { return replaceRow(record, stamp); }

    // The checklists of a card in display order (CustomOrder, then Id).
    LiveQueryPtr<Rows> watchForCard(qint64 cardId);
    // Unordered.
    Rows getAllForCard(qint64 cardId);

    // Deletes, without deletion records, the checklists whose card no longer exists; returns how many.
    int purgeOrphans();
    // Deletes, without deletion records, the checklists that have no item; returns how many.
    int purgeChildless();
};

} // namespace orbit
