#pragma once

#include "core/db/LiveQuery.h"
#include "core/db/dao/SyncDao.h"
#include "core/db/records/KbComment.h"

#include <vector>

namespace orbit {

// KbComments.
class KbCommentDao : public SyncDao<KbComment> {
public:
    using Rows = std::vector<KbComment>;

    // Oldest first (by Id), so a comment keeps its place when another is written.
    LiveQueryPtr<Rows> watchForCard(qint64 cardId);
    // Unordered.
    Rows getAllForCard(qint64 cardId);

    // Deletes, without deletion records, the comments whose card no longer exists; returns how many.
    int purgeOrphans();
};

} // namespace orbit
