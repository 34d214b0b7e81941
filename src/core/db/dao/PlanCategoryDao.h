#pragma once

#include "core/db/dao/SyncDao.h"
#include "core/db/records/PlanCategory.h"

namespace orbit {

class PlanCategoryDao : public SyncDao<PlanCategory> {};

} // namespace orbit
