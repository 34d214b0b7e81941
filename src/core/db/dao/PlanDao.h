#pragma once

#include "core/db/dao/SyncDao.h"
#include "core/db/records/Plan.h"

namespace orbit {

class PlanDao : public SyncDao<Plan> {};

} // namespace orbit
