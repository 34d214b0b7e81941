#pragma once

#include "core/db/dao/SyncDao.h"
#include "core/db/records/KbLabel.h"

namespace orbit {

class KbLabelDao : public SyncDao<KbLabel> {};

} // namespace orbit
