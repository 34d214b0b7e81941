#pragma once

#include "core/db/AppDatabase.h"
#include "core/db/dao/KbCardDao.h"
#include "core/db/dao/KbChecklistDao.h"
#include "core/db/dao/KbChecklistItemDao.h"
#include "core/db/dao/KbCommentDao.h"
#include "core/db/dao/KbKanbanDao.h"
#include "core/db/dao/KbLabelDao.h"
#include "core/db/dao/KbListDao.h"
#include "core/db/dao/PlanCategoryDao.h"
#include "core/db/dao/PlanDao.h"
#include "core/db/dao/PlanTaskDao.h"

#include <utility>

namespace orbit {

// Calls visit.template operator()<R>(dao) for the ten synchronised record types, in the wire's table
// order, so code written once per record type reaches all of them.
template <class Visitor> void forEachSyncRecordType(Visitor&& visit) {
    AppDatabase& db = AppDatabase::instance();
    visit.template operator()<PlanCategory>(db.planCategoryDao());
    visit.template operator()<Plan>(db.planDao());
    visit.template operator()<PlanTask>(db.planTaskDao());
    visit.template operator()<KbKanban>(db.kbKanbanDao());
    visit.template operator()<KbList>(db.kbListDao());
    visit.template operator()<KbCard>(db.kbCardDao());
    visit.template operator()<KbChecklist>(db.kbChecklistDao());
    visit.template operator()<KbChecklistItem>(db.kbChecklistItemDao());
    visit.template operator()<KbComment>(db.kbCommentDao());
    visit.template operator()<KbLabel>(db.kbLabelDao());
}

} // namespace orbit
