#pragma once

#include "core/db/dao/SyncDao.h"
#include "core/db/records/KbKanban.h"

namespace orbit {

class KbKanbanDao : public SyncDao<KbKanban> {};

} // namespace orbit
