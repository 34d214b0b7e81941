#pragma once

#include "core/db/dao/SyncDao.h"
#include "core/db/records/KbChecklistItem.h"

namespace orbit {

class KbChecklistItemDao : public SyncDao<KbChecklistItem> {};

} // namespace orbit
