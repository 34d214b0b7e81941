#pragma once

#include "core/db/LiveQuery.h"
#include "core/db/dao/SyncDao.h"
#include "core/db/records/PlanCategory.h"

#include <vector>

namespace orbit {

class PlanCategoryDao : public SyncDao<PlanCategory> {
public:
    // Every stored category, newest (largest id) first; re-emitted on each change of PlanCategories.
    LiveQueryPtr<std::vector<PlanCategory>> watchAll();
    std::vector<PlanCategory> getAll();
};

} // namespace orbit
