#pragma once

#include "core/db/LiveQuery.h"
#include "core/db/dao/SyncDao.h"
#include "core/db/records/KbChecklistItem.h"

#include <vector>

namespace orbit {

// KbChecklistItems.
class KbChecklistItemDao : public SyncDao<KbChecklistItem> {
public:
    using Rows = std::vector<KbChecklistItem>;

    // The items of a checklist in display order (CustomOrder, then Id).
    Rows getAllForChecklist(qint64 checklistId);
    // In display order, as getAllForChecklist: a row keeps its place when another is written.
    LiveQueryPtr<Rows> watchForChecklist(qint64 checklistId);
    // Unordered.
    Rows getAllForCard(qint64 cardId);
    // The items of several cards at once (getAllForCard of each, concatenated in no particular order).
    // CardId has no index, so deleting a list card by card would scan the table once per card.
    Rows getAllForCards(const std::vector<qint64>& cardIds);
    // Deletes every item of a checklist, one deletion record each, in display order, and returns the
    // items deleted so the caller can cancel their alarms and take back their cost seconds.
    Rows deleteManyForChecklist(qint64 checklistId);
    // Items whose reminder falls in [from, to), done ones included; unordered.
    Rows getActiveInRange(qint64 from, qint64 to);

    // Deletes, without deletion records, the items whose checklist no longer exists; returns how many.
    int purgeOrphans();
};

} // namespace orbit
