#pragma once

#include "core/db/dao/SyncDao.h"
#include "core/db/records/KbComment.h"

namespace orbit {

class KbCommentDao : public SyncDao<KbComment> {};

} // namespace orbit
