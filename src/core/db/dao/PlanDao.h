#pragma once

#include "core/db/LiveQuery.h"
#include "core/db/dao/SyncDao.h"
#include "core/db/records/Plan.h"

#include <vector>

namespace orbit {

// Status filter values: 1 working (EntryDoneNumber < EntryTotalNumber), 2 completed (the rest, plans
// without tasks included), anything else all plans. Category filter: 0 all, 1 the plans of category 1 and
// those whose category no longer exists, otherwise that Category.
class PlanDao : public SyncDao<Plan> {
public:
    // Plans passing both filters, by CustomOrder then Id; re-emitted on each change of Plans.
    LiveQueryPtr<std::vector<Plan>> watchFiltered(int statusFilter, qint64 categoryFilter);
    std::vector<Plan> getAll(int statusFilter, qint64 categoryFilter);
    // Zero or one plan.
    LiveQueryPtr<std::vector<Plan>> watchOne(qint64 id);
    // Plans passing the status filter alone, in every category.
    qint64 count(int statusFilter);
    // Deletes, without deletion records, the plans that have no task; returns how many it found.
    int purgeChildless();
};

} // namespace orbit
