#pragma once

#include "core/db/dao/SyncDao.h"
#include "core/db/records/KbCard.h"

namespace orbit {

class KbCardDao : public SyncDao<KbCard> {};

} // namespace orbit
