#pragma once

#include "core/db/LiveQuery.h"
#include "core/db/dao/SyncDao.h"
#include "core/db/records/KbCard.h"
#include "core/kanban/MyCardsStatusFilter.h"

#include <vector>

namespace orbit {

// KbCards. A card with KanbanId 0 belongs to no kanban: it is a card of the collection (Cards tab).
class KbCardDao : public SyncDao<KbCard> {
public:
    using Rows = std::vector<KbCard>;

    // The cards of a list in display order (CustomOrder, then Id).
    LiveQueryPtr<Rows> watchForList(qint64 listId);
    // Unordered.
    Rows getAllForList(qint64 listId);
    // The collection under a status filter, in display order. Only Status counts: a card whose
    // checklists are all complete but whose Status is 0 is working.
    LiveQueryPtr<Rows> watchForCollection(MyCardsStatusFilter filter);
    // Open cards whose reminder falls in [from, to); unordered.
    Rows getActiveInRange(qint64 from, qint64 to);

    // Deletes, without deletion records, the cards of a kanban whose list no longer exists; cards of
    // the collection are never orphans. Returns how many.
    int purgeOrphans();
};

} // namespace orbit
