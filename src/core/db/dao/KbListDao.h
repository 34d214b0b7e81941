#pragma once

#include "core/db/dao/SyncDao.h"
#include "core/db/records/KbList.h"

namespace orbit {

class KbListDao : public SyncDao<KbList> {};

} // namespace orbit
