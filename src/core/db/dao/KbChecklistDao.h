#pragma once

#include "core/db/dao/SyncDao.h"
#include "core/db/records/KbChecklist.h"

namespace orbit {

class KbChecklistDao : public SyncDao<KbChecklist> {};

} // namespace orbit
