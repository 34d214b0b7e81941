#pragma once

#include "core/db/dao/SyncDao.h"
#include "core/db/records/PlanTask.h"

namespace orbit {

class PlanTaskDao : public SyncDao<PlanTask> {};

} // namespace orbit
